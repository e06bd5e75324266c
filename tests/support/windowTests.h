#pragma once
// Helpers for driving windows offscreen: steps run inside a modal window's
// event loop, stand-ins for windows built elsewhere, and screenshots.
#include "core/appTimer.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "tests/support/testSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace jxc::test {

// What a window test sets before its first test: timers driven by the test,
// and the font its pictures are taken in.
inline void startWindowTests()
{
    AppTimer::setManualMode(true);
    qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
}

// Runs `step` inside the next modal window's event loop; a window the step
// left open (a failed check) is closed so the test goes on.
inline void whenModal(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
        QWidget *modal = QApplication::activeModalWidget();
        step();
        if (auto *d = qobject_cast<QDialog *>(modal); d && d->isVisible())
            d->reject();
    });
}

// Makes the window the active one, so that keys such as F5 reach it.
inline void activate(QWidget *w)
{
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
}

// Saves a picture of the window under $JXC_TEST_ARTIFACTS when set, else in the test's folder.
inline void keepScreenshot(QWidget *w, const QString &name, const TempProgramDir &dir)
{
    QString folder = qEnvironmentVariable("JXC_TEST_ARTIFACTS");
    if (folder.isEmpty())
        folder = dir.path();
    QDir().mkpath(folder);
    QVERIFY(w->grab().save(folder + QLatin1Char('/') + name));
}

// A window of another subsystem: counts its showings and closes itself.
class FakeWindow : public QDialog {
public:
    FakeWindow(int *shown, QWidget *parent) : QDialog(parent), m_shown(shown) {}

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        ++*m_shown;
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }

private:
    int *m_shown;
};

// The window shown modally just now, as a window of class W (nullptr when another).
template <class W>
W *modal()
{
    return qobject_cast<W *>(QApplication::activeModalWidget());
}

// Answers the save dialog with a fixed file while it lives.
class SaveTo : public FileDialogs {
public:
    explicit SaveTo(QString path) : path(std::move(path)), before(FileDialogs::install(this)) {}
    ~SaveTo() override { FileDialogs::install(before); }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return path; }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString path;
    FileDialogs *before;
};

// Answers the open dialog with a fixed file while it lives.
class OpenFrom : public FileDialogs {
public:
    explicit OpenFrom(QString path) : path(std::move(path)), before(FileDialogs::install(this)) {}
    ~OpenFrom() override { FileDialogs::install(before); }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(QWidget *, const QString &, const QString &) override { return path; }
    QString path;
    FileDialogs *before;
};

// The captions of the columns a grid shows, left to right, joined by "|".
inline QString shownCaptions(ListGrid *grid)
{
    QStringList shown;
    const QHeaderView *header = grid->view()->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            shown << header->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return shown.join(QLatin1Char('|'));
}

// Whether a grid's column shows every cell and its footer whole: the column
// is at least as wide as the widest of them (with a cell's margins); else the
// text cut.
inline QString cutInColumn(ListGrid *grid, const QString &field)
{
    const QHeaderView *header = grid->view()->horizontalHeader();
    const QString caption = grid->caption(field);
    for (int c = 0; c < header->count(); ++c) {
        if (header->model()->headerData(c, Qt::Horizontal).toString() != caption || header->isSectionHidden(c))
            continue;
        const int width = header->sectionSize(c);
        QStringList texts{grid->footerText(field)};
        for (int r : grid->visibleRows())
            texts << grid->displayText(r, field);
        for (const QString &t : texts)
            if (grid->view()->fontMetrics().horizontalAdvance(t) + 6 > width)
                return QStringLiteral("%1 in %2 px").arg(t).arg(width);
        return QString();
    }
    return QStringLiteral("no column %1").arg(field);
}

// A stand-in for xdg-open, first on PATH while it lives: it writes down what it
// is asked to open and ends with `exitCode` (xdg-open ends with 3 or 4 when
// nothing on the system opens the page or file).
class FakeXdgOpen {
public:
    explicit FakeXdgOpen(int exitCode = 0) : m_path(qgetenv("PATH"))
    {
        m_log = m_dir.filePath(QStringLiteral("opened.txt"));
        QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write the stand-in for xdg-open");
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                         .arg(m_log)
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_path);
    }
    ~FakeXdgOpen() { qputenv("PATH", m_path); }
    FakeXdgOpen(const FakeXdgOpen &) = delete;
    FakeXdgOpen &operator=(const FakeXdgOpen &) = delete;

    // What it was asked to open, in order.
    QStringList opened() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    QString m_log;
};

} // namespace jxc::test
