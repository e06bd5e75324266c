#pragma once
// Workbooks with formulas and truth or error values, as other programs save
// them: the program's own writer writes the cells, then chosen cells become
// formula cells that keep a result (a number, a text, a truth or an error
// value) beside the formula, formula cells kept without a result (as a program
// that writes formulas without calculating them leaves them), or typed truth
// and error values (BOOLERR records).
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstring>

namespace jxc::test {

// A cell (row 0 the captions) that holds
// - Formula: a formula keeping `result`: a number, a text, a truth value (a
//   bool), or (an invalid QVariant) the error value #DIV/0!;
// - NoResult: a formula with the empty-text form in place of a result;
// - Typed: a typed truth value (a bool) or error value (an invalid QVariant:
//   #DIV/0!, or an int: the error's code, 0x2A #N/A).
struct FormulaCell {
    int row = 0;
    int col = 0;
    QVariant result;
    enum Kind { Formula, NoResult, Typed } kind = Formula;
};

namespace formulabook {

inline void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

inline void record(QByteArray &out, quint16 type, const QByteArray &body)
{
    put16(out, type);
    put16(out, quint16(body.size()));
    out.append(body);
}

// The code of an error value: #DIV/0! unless an int names another.
inline char errorCode(const QVariant &result)
{
    return result.metaType().id() == QMetaType::Int ? char(result.toInt()) : char(0x07);
}

// The BOOLERR record of a typed truth or error value.
inline QByteArray typedValue(quint16 row, quint16 col, quint16 xf, const QVariant &result)
{
    QByteArray body, out;
    put16(body, row);
    put16(body, col);
    put16(body, xf);
    const bool truth = result.metaType().id() == QMetaType::Bool;
    body.append(truth ? char(result.toBool() ? 1 : 0) : errorCode(result)).append(char(truth ? 0 : 1));
    record(out, 0x0205, body);
    return out;
}

// The FORMULA record (and the STRING record of a text result) of one cell;
// `noResult`: the empty-text form where the result would be.
inline QByteArray formula(quint16 row, quint16 col, quint16 xf, const QVariant &result, bool noResult = false)
{
    QByteArray body, out;
    put16(body, row);
    put16(body, col);
    put16(body, xf);
    const int type = result.metaType().id();
    const bool number = !noResult && result.isValid() && type != QMetaType::QString && type != QMetaType::Bool;
    if (number) {
        const double v = result.toDouble();
        char bytes[8];
        std::memcpy(bytes, &v, 8);
        body.append(bytes, 8);
    } else {
        // 0: text in the STRING record after it; 1: a truth value; 2: an error value, here
        // #DIV/0! (0x07); 3: empty text, which a program that does not calculate leaves.
        const char kind = noResult ? 3 : type == QMetaType::Bool ? 1 : result.isValid() ? 0 : 2;
        const char value = kind == 1 ? char(result.toBool() ? 1 : 0) : kind == 2 ? char(0x07) : char(0);
        body.append(kind).append('\0').append(value);
        body.append(3, '\0');
        put16(body, 0xFFFF);
    }
    put16(body, 0x0002); // calculate on load
    body.append(4, '\0');
    put16(body, 3);      // the formula: the whole number 0
    body.append(char(0x1E));
    put16(body, 0);
    record(out, 0x0006, body);
    if (!noResult && type == QMetaType::QString) {
        const QString text = result.toString();
        QByteArray s;
        put16(s, quint16(text.size()));
        s.append(char(0x01));
        for (const QChar c : text)
            put16(s, c.unicode());
        record(out, 0x0207, s);
    }
    return out;
}

inline QByteArray readStream(const QString &path)
{
    QByteArray data;
    GError *err = nullptr;
    GsfInput *file = gsf_input_stdio_new(QFile::encodeName(path).constData(), &err);
    if (!file)
        return data;
    GsfInfile *ole = gsf_infile_msole_new(file, &err);
    g_object_unref(file);
    if (!ole)
        return data;
    if (GsfInput *stream = gsf_infile_child_by_name(ole, "Workbook")) {
        data.resize(qsizetype(gsf_input_size(stream)));
        gsf_input_read(stream, size_t(data.size()), reinterpret_cast<guint8 *>(data.data()));
        g_object_unref(stream);
    }
    g_object_unref(ole);
    return data;
}

inline bool writeStream(const QString &path, const QByteArray &data)
{
    GError *err = nullptr;
    GsfOutput *file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &err);
    if (!file)
        return false;
    GsfOutfile *ole = gsf_outfile_msole_new(file);
    GsfOutput *stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
    bool ok = gsf_output_write(stream, gsize(data.size()), reinterpret_cast<const guint8 *>(data.constData()));
    ok = gsf_output_close(stream) && ok;
    g_object_unref(stream);
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    g_object_unref(file);
    return ok;
}

} // namespace formulabook

// Turns the listed cells of the workbook at `path` (written by writeXls, each
// listed cell holding some value) into formula, truth or error cells; false
// when a listed cell was not found or the file could not be rewritten.
inline bool putFormulas(const QString &path, const QVector<FormulaCell> &cells)
{
    using namespace formulabook;
    gsf_init();
    const QByteArray in = readStream(path);
    const auto u16 = [&in](qsizetype at) { return quint16(quint8(in.at(at)) | quint8(in.at(at + 1)) << 8); };
    QByteArray out;
    QHash<quint32, quint32> moved; // a record's place before and after
    QVector<qsizetype> sheetOffsets;
    int found = 0;
    for (qsizetype pos = 0; pos + 4 <= in.size();) {
        const quint16 type = u16(pos), length = u16(pos + 2);
        const qsizetype body = pos + 4;
        moved.insert(quint32(pos), quint32(out.size()));
        const bool cellRecord = type == 0x027E || type == 0x0203 || type == 0x00FD || type == 0x0201 || type == 0x0204;
        const FormulaCell *hit = nullptr;
        if (cellRecord && length >= 6)
            for (const FormulaCell &c : cells)
                if (c.row == u16(body) && c.col == u16(body + 2))
                    hit = &c;
        if (hit) {
            out.append(hit->kind == FormulaCell::Typed
                           ? typedValue(u16(body), u16(body + 2), u16(body + 4), hit->result)
                           : formula(u16(body), u16(body + 2), u16(body + 4), hit->result,
                                     hit->kind == FormulaCell::NoResult));
            ++found;
        } else {
            if (type == 0x0085)
                sheetOffsets << out.size() + 4;
            out.append(in.mid(pos, 4 + length));
        }
        pos = body + length;
    }
    for (const qsizetype at : sheetOffsets) {
        quint32 old = 0;
        std::memcpy(&old, out.constData() + at, 4);
        const quint32 now = moved.value(old, old);
        std::memcpy(out.data() + at, &now, 4);
    }
    return found == cells.size() && writeStream(path, out);
}

} // namespace jxc::test
