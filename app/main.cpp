// Program entry: one copy at a time, the loading window, then the main window
// (hidden) and the data module, then the event loop until the main window closes.
#include "app/documentMembers.h"
#include "app/programWindows.h"
#include "core/dataModule.h"
#include "core/loading.h"
#include "core/mainForm.h"
#include "core/singleInstance.h"
#include "core/widgets/windowRegistry.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMessageBox>

#include <memory>

int main(int argc, char *argv[])
{
    jxc::SingleInstance instance;
    const jxc::SingleInstance::Result locked = instance.tryLock();
    if (locked == jxc::SingleInstance::OtherCopy)
        return 0; // another copy of this user runs: end at once, silently

    QApplication app(argc, argv);
    if (locked == jxc::SingleInstance::Failed) {
        QMessageBox::critical(nullptr, QStringLiteral("系统提示"), instance.error());
        return 1;
    }
    app.setApplicationName(QStringLiteral("jxc"));
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    // Qt's own texts (是/否 of message boxes, file and print dialogs) in Chinese.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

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

    // The data module outlives the main window and the windows it keeps.
    std::unique_ptr<jxc::TF_DataModule> dataModule;
    jxc::TF_MainForm mainForm; // created hidden; nothing here touches the database
    try {
        dataModule = std::make_unique<jxc::TF_DataModule>();
    } catch (const jxc::DbError &e) {
        QMessageBox::critical(nullptr, QStringLiteral("系统提示"), e.message());
        return 1;
    }
    mainForm.attachDataModule(dataModule.get());
    jxc::registerDocumentLogic();
    jxc::registerProgramWindows(jxc::WindowRegistry::instance(), *dataModule);

    // The program ends when the main window says so (after a login given up, or the exit question).
    app.setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet("JXC_QUIT_AFTER_START"))
        QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
    // Shown when the event loop starts: the skin, then the login.
    QMetaObject::invokeMethod(&mainForm, &jxc::TF_MainForm::FormShow, Qt::QueuedConnection);
    return app.exec();
}
