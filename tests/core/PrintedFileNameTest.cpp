#include "core/report/PrintedFileName.h"

#include <gtest/gtest.h>

using lumiro::report::printedFileName;

// The file a printing proposes names its document; a title that would
// make a path or that other systems refuse still gives one plain name.
TEST(PrintedFileName, NamesTheDocumentByItsNumberOrTheDay)
{
    const QDate day(2026, 12, 16);
    const struct {
        const char* title;
        const char* number;
        const char* file;
    } cases[] = {
        {"Recibo", "7", "Recibo 7.pdf"},
        {"Recibo", " ", "Recibo 16-12-2026.pdf"},
        {"Listagem de despesas", "", "Listagem de despesas 16-12-2026.pdf"},
        {"Despesas/Receitas: 2026", "", "Despesas-Receitas- 2026 16-12-2026.pdf"},
        {"", "", "Lumiro 16-12-2026.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printedFileName(QString::fromUtf8(c.title), QString::fromUtf8(c.number), day), QString::fromUtf8(c.file))
            << c.title;
}
