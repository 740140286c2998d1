/*
 * Starts the application, setting its identity first because constructing TessaroApp opens the
 * preferences.
 */
#include "app/TessaroApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    TessaroApp::setApplicationIdentity();
    QApplication application(argc, argv);
    TessaroApp tessaro;
    tessaro.showMainWindow();
    return application.exec();
}
