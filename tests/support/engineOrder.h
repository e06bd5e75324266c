#pragma once
// The order a statement gives its rows on ORDER BY a column, worked out here over rows read in
// the statement's own order: nulls first (last when descending), numbers before texts, numbers
// by value, texts by their UTF-8 bytes with ASCII letters taken without case (as a NOCASE
// column orders them); ties keep the rows' own order. For checking a sorted list against its
// whole statement sorted in the program.
#include "core/Database.h"

#include <QVector>

#include <algorithm>

namespace jxc::test {

inline QVector<int> engineOrder(const ResultSet &rs, const QVector<int> &rows, const QString &field,
                                Qt::SortOrder order)
{
    const int c = rs.column(field);
    const auto rank = [](const QVariant &v) {
        if (!v.isValid() || v.isNull())
            return 0;
        const int t = v.metaType().id();
        return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double ? 1 : 2;
    };
    const auto folded = [](const QVariant &v) {
        QByteArray b = v.toString().toUtf8();
        for (char &ch : b)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        return b;
    };
    const auto less = [&](int a, int b) {
        const QVariant x = rs.value(a, c), y = rs.value(b, c);
        if (rank(x) != rank(y))
            return rank(x) < rank(y);
        if (rank(x) == 1)
            return x.toDouble() < y.toDouble();
        if (rank(x) == 2)
            return folded(x) < folded(y);
        return false;
    };
    QVector<int> out = rows;
    if (order == Qt::AscendingOrder)
        std::stable_sort(out.begin(), out.end(), less);
    else
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return less(b, a); });
    return out;
}

} // namespace jxc::test
