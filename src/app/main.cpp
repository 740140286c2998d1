#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("KorvanelCalendar"));
    window.setMinimumSize(1280, 680);
    window.show();
    return app.exec();
}
