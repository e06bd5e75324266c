#pragma once
// A disk that fills up, for the database engine: while a FullDisk lives, the engine's
// default file layer is one that refuses, with SQLITE_FULL, every write that would grow
// the files under a folder past a number of free bytes. Overwriting what a file already
// holds costs nothing; cutting a file short or deleting it frees its bytes, as on a real
// disk. Files elsewhere, and the engine's nameless temporary files, are not limited.
// Connections opened while it lives keep the layer, unlimited once it is gone.
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace jxc::test {

class FullDisk {
public:
    FullDisk(const QString &folder, qint64 freeBytes)
    {
        State &s = state();
        s.folder = QDir(folder).absolutePath().toUtf8() + '/';
        s.freeBytes = freeBytes;
        s.refused = 0;
        s.firstRefused.clear();
        sqlite3_vfs_register(vfs(), 1);
    }
    ~FullDisk()
    {
        State &s = state();
        s.folder.clear();
        s.freeBytes = std::numeric_limits<qint64>::max();
        sqlite3_vfs_unregister(vfs());
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Writes refused so far, and the file of the first.
    int refused() const { return state().refused; }
    QString firstRefusedFile() const { return state().firstRefused; }

private:
    struct State {
        QByteArray folder; // absolute, ending in '/'; empty: nothing is limited
        qint64 freeBytes = std::numeric_limits<qint64>::max();
        int refused = 0;
        QString firstRefused;
        sqlite3_vfs *real = nullptr;
    };
    static State &state()
    {
        static State s;
        return s;
    }

    // An open file: the real file follows this header in the same allocation.
    struct File {
        sqlite3_file base;
        bool limited;
        QByteArray *name;
        sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
    };

    static bool limited(const char *name)
    {
        const State &s = state();
        return name && !s.folder.isEmpty() && std::strncmp(name, s.folder.constData(), size_t(s.folder.size())) == 0;
    }
    static File *of(sqlite3_file *f) { return reinterpret_cast<File *>(f); }

    static int xClose(sqlite3_file *f)
    {
        File *p = of(f);
        const int rc = p->real()->pMethods ? p->real()->pMethods->xClose(p->real()) : SQLITE_OK;
        delete p->name;
        p->name = nullptr;
        return rc;
    }
    static int xRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset)
    {
        return of(f)->real()->pMethods->xRead(of(f)->real(), buf, amount, offset);
    }
    static int xWrite(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset)
    {
        File *p = of(f);
        sqlite3_file *r = p->real();
        State &s = state();
        if (p->limited && !s.folder.isEmpty()) {
            sqlite3_int64 size = 0;
            if (const int rc = r->pMethods->xFileSize(r, &size); rc != SQLITE_OK)
                return rc;
            const qint64 growth = qMax<qint64>(0, offset + amount - size);
            if (growth > s.freeBytes) {
                if (s.refused++ == 0)
                    s.firstRefused = QString::fromUtf8(*p->name);
                return SQLITE_FULL;
            }
            s.freeBytes -= growth;
        }
        return r->pMethods->xWrite(r, buf, amount, offset);
    }
    static int xTruncate(sqlite3_file *f, sqlite3_int64 size)
    {
        File *p = of(f);
        sqlite3_file *r = p->real();
        sqlite3_int64 before = 0;
        if (p->limited && r->pMethods->xFileSize(r, &before) == SQLITE_OK && before > size)
            freeAgain(before - size);
        return r->pMethods->xTruncate(r, size);
    }
    static int xSync(sqlite3_file *f, int flags) { return of(f)->real()->pMethods->xSync(of(f)->real(), flags); }
    static int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
    {
        return of(f)->real()->pMethods->xFileSize(of(f)->real(), size);
    }
    static int xLock(sqlite3_file *f, int lock) { return of(f)->real()->pMethods->xLock(of(f)->real(), lock); }
    static int xUnlock(sqlite3_file *f, int lock) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), lock); }
    static int xCheckReservedLock(sqlite3_file *f, int *out)
    {
        return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
    }
    static int xFileControl(sqlite3_file *f, int op, void *arg)
    {
        return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
    }
    static int xSectorSize(sqlite3_file *f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
    static int xDeviceCharacteristics(sqlite3_file *f)
    {
        return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
    }

    static void freeAgain(qint64 bytes)
    {
        State &s = state();
        if (s.freeBytes <= std::numeric_limits<qint64>::max() - bytes)
            s.freeBytes += bytes;
    }

    static const sqlite3_io_methods *methods()
    {
        static const sqlite3_io_methods m = {
            1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
            xFileControl, xSectorSize, xDeviceCharacteristics,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        };
        return &m;
    }

    static int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
    {
        File *p = of(f);
        p->base.pMethods = nullptr;
        p->limited = limited(name);
        p->name = nullptr;
        sqlite3_vfs *real = state().real;
        const int rc = real->xOpen(real, name, p->real(), flags, outFlags);
        if (rc != SQLITE_OK || !p->real()->pMethods) {
            if (p->real()->pMethods)
                p->real()->pMethods->xClose(p->real());
            return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
        }
        p->name = new QByteArray(name ? name : "");
        p->base.pMethods = methods();
        return SQLITE_OK;
    }
    static int xDelete(sqlite3_vfs *, const char *name, int syncDir)
    {
        if (limited(name))
            freeAgain(QFileInfo(QString::fromUtf8(name)).size());
        sqlite3_vfs *real = state().real;
        return real->xDelete(real, name, syncDir);
    }

    static sqlite3_vfs *vfs()
    {
        static sqlite3_vfs v = [] {
            sqlite3_vfs *real = sqlite3_vfs_find(nullptr);
            state().real = real;
            sqlite3_vfs copy = *real; // every other call goes to the real layer as it is
            copy.iVersion = qMin(real->iVersion, 3);
            copy.szOsFile = int(sizeof(File)) + real->szOsFile;
            copy.zName = "jxc-full-disk";
            copy.pNext = nullptr;
            copy.xOpen = xOpen;
            copy.xDelete = xDelete;
            return copy;
        }();
        return &v;
    }
};

} // namespace jxc::test
