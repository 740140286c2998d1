#include "app/FormatsLocale.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/TessaroApp.h"
#include "model/Store.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // Past a file-size limit a write then fails with EFBIG, which the save
    // reports, instead of the signal ending the application mid-edit.
    std::signal(SIGXFSZ, SIG_IGN);
    TessaroApp::setApplicationIdentity();
    QApplication application(argc, argv);
    useFormatsLocale();
    SingleInstance instance(Store::defaultFolder());
    if (const std::optional<int> status = instance.handOverOrClaim())
        return *status;
    TessaroApp tessaro;
    instance.raiseOnRequest(tessaro.mainWindow());
    tessaro.showMainWindow();
    return application.exec();
}
