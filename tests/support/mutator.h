#pragma once
// Seeded, repeatable damage to a file's bytes, for the tests that feed broken
// files to the readers. The seed comes from JXC_FUZZ_SEED (a fixed default), and
// each test's count from its own variable, so a failure found once is found again.
#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

namespace jxc::test {

// The count a fuzz test runs: the environment variable `name` when set, else `ciDefault`.
inline int fuzzCount(const char *name, int ciDefault)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n >= 0 ? n : ciDefault;
}

inline quint32 fuzzSeed()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("JXC_FUZZ_SEED", &ok);
    return ok ? quint32(n) : 20240301u;
}

class Mutator {
public:
    explicit Mutator(quint32 seed) : m_rng(seed) {}

    int below(int n) { return n > 0 ? int(m_rng.bounded(quint32(n))) : 0; }

    // One damaged copy of `good`; `kind` names what was done to it.
    QByteArray mutate(const QByteArray &good, QString *kind)
    {
        QByteArray d = good;
        switch (below(6)) {
        case 0: { // bit flips
            const int flips = 1 + below(16);
            for (int i = 0; i < flips && !d.isEmpty(); ++i) {
                const int at = below(int(d.size()));
                d[at] = char(uchar(d[at]) ^ (1u << below(8)));
            }
            *kind = QStringLiteral("bit flips");
            break;
        }
        case 1: // truncated
            d.truncate(below(int(d.size())));
            *kind = QStringLiteral("truncated");
            break;
        case 2: // junk inserted
            d.insert(below(int(d.size()) + 1), junk(1 + below(512)));
            *kind = QStringLiteral("junk inserted");
            break;
        case 3: { // a span overwritten with junk
            const int at = below(int(d.size()));
            const int n = qMin(int(d.size()) - at, 1 + below(256));
            d.replace(at, n, junk(n));
            *kind = QStringLiteral("junk overwritten");
            break;
        }
        case 4: { // absurd numbers where sizes and counts may stand
            const int hits = 1 + below(4);
            static const quint32 absurd[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x0000FFFFu, 0x10000000u, 0};
            for (int i = 0; i < hits && d.size() >= 4; ++i)
                putWord(d, below(int(d.size()) - 3) & ~1, absurd[below(6)]);
            *kind = QStringLiteral("absurd sizes");
            break;
        }
        default: { // a span repeated many times
            if (d.isEmpty())
                break;
            const int at = below(int(d.size()));
            const QByteArray span = d.mid(at, 1 + below(64));
            d.insert(at, span.repeated(1 + below(200)));
            *kind = QStringLiteral("span repeated");
            break;
        }
        }
        return d;
    }

    QByteArray junk(int n)
    {
        QByteArray b(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            b[i] = char(m_rng.bounded(256u));
        return b;
    }

    static void putWord(QByteArray &d, int at, quint32 v)
    {
        for (int i = 0; i < 4 && at + i < d.size(); ++i)
            d[at + i] = char((v >> (8 * i)) & 0xFF);
    }

private:
    QRandomGenerator m_rng;
};

} // namespace jxc::test
