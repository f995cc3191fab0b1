// The workbook file reader over any bytes: a damaged file is refused with xl::Error and leaves
// nothing open; nothing else may happen to it. A file it opens, saved again, opens again.
#include "fuzz_support.h"
#include "platform/xl/xl.h"
#include "platform/xl/xlsx.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::inputFile(data, size, QStringLiteral("input.xlsx"));
    xl::Application app;
    xl::Workbook* book = nullptr;
    try {
        book = &app.workbooks().open(path);
    } catch (const xl::Error&) {
        if (app.activeWorkbook())
            std::abort();
        return 0;
    }
    const QString again = QDir(fuzz::scratchFolder()).filePath(QStringLiteral("again.xlsx"));
    try {
        book->saveAs(again);
    } catch (const xl::Error&) {
        return 0;   // a save may be refused, saying why
    }
    try {
        xl::readWorkbookFile(again);
    } catch (const xl::Error&) {
        std::abort();
    }
    return 0;
}
