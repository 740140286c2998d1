// Reads one file with the import readers under an address-space limit, for the
// hostile-input tests: bounded-memory faults show as a failed allocation here
// instead of as a slow or swapping test.
//   import_bounded_reader LIMIT_MIB FILE
// Prints "rows=R cells=C" for readTable, then the peak of the address space.

#include "import/TableReader.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray bytes = file.readAll();
    file.close();

    const rlim_t limit = rlim_t(std::strtoull(argv[1], nullptr, 10)) << 20;
    const rlimit memory{limit, limit};
    const rlimit cpu{60, 60};
    if (setrlimit(RLIMIT_AS, &memory) != 0 || setrlimit(RLIMIT_CPU, &cpu) != 0)
        return 4;

    const CellTable table = readTable(bytes);
    qint64 cells = 0;
    for (const QStringList& row : table)
        cells += row.size();
    std::printf("rows=%lld cells=%lld\n", static_cast<long long>(table.size()), static_cast<long long>(cells));

    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmPeak:"))
                std::printf("%s\n", line.simplified().constData());
        }
    }
    return 0;
}
