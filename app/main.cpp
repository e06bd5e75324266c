// Program entry: one copy at a time, the loading window, then the main window
// and the data module, then the event loop until the main window closes.
#include "core/dataModule.h"
#include "core/loading.h"
#include "core/singleInstance.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include <memory>

int main(int argc, char *argv[])
{
    jxc::SingleInstance instance;
    if (!instance.tryLock())
        return 0; // another copy runs: end at once, silently

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("jxc"));
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));

    const QString engineError = jxc::checkDatabaseEngine();
    if (!engineError.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("系统提示"),
                              QStringLiteral("数据库引擎无法使用：%1").arg(engineError));
        return 1;
    }

    {
        jxc::TF_Loading loading;
        const int ms = qEnvironmentVariableIntValue("JXC_LOADING_STEP_MS");
        if (ms > 0)
            loading.setStepInterval(ms);
        loading.exec();
    }

    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("晨溪岚桥管理系统"));
    mainWindow.resize(1024, 700);

    std::unique_ptr<jxc::TF_DataModule> dataModule;
    try {
        dataModule = std::make_unique<jxc::TF_DataModule>();
    } catch (const jxc::DbError &e) {
        QMessageBox::critical(nullptr, QStringLiteral("系统提示"), e.message());
        return 1;
    }

    auto *label = new QLabel(QStringLiteral("帐套：%1").arg(dataModule->currentDbName()));
    mainWindow.statusBar()->addWidget(label);
    mainWindow.show();
    if (qEnvironmentVariableIsSet("JXC_QUIT_AFTER_START"))
        QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
