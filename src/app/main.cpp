#include "app/FormatsLocale.h"
#include "app/TessaroApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    TessaroApp::setApplicationIdentity();
    QApplication application(argc, argv);
    useFormatsLocale();
    TessaroApp tessaro;
    tessaro.showMainWindow();
    return application.exec();
}
