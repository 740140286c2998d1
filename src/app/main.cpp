#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/TessaroApp.h"
#include "model/Store.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    TessaroApp::setApplicationIdentity();
    QApplication application(argc, argv);
    SingleInstance instance(Store::defaultFolder());
    if (const std::optional<int> status = instance.handOverOrClaim())
        return *status;
    TessaroApp tessaro;
    instance.raiseOnRequest(tessaro.mainWindow());
    tessaro.showMainWindow();
    return application.exec();
}
