// What the user is told after a CSV file was written: the two wordings
// (an export of rows, a file every text names) for each way the write went,
// and the written message's added lines and kind.
#include "core/Texts.h"
#include "core/ui/GridCsvExport.h"
#include "support/WidgetTest.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace lumiro;

TEST(CsvWriteReport, EachOutcomeShowsItsTextAndKind)
{
    const QString path = QStringLiteral("/dados/moradas.csv");
    // The named-file wording includes the path, so the expected text is built from it.
    const QString named = QStringLiteral("O ficheiro de Entidades preparado para impressão em série \nencontra-se em ")
                        + path + QLatin1Char('.');
    // result picks the outcome; texts picks the export or the named-file wording; written adds an
    // optional line and kind.
    struct Case {
        const char* name;
        csv::WriteResult result;
        ui::CsvWriteTexts texts;
        ui::CsvWritten written;
        QString text;
        MessageKind kind;
    };
    const ui::CsvWriteTexts exported = ui::exportTexts(txt::OcorreuUmErroDuranteAExportacao);
    const ui::CsvWriteTexts file = ui::namedFileTexts(txt::OFicheiroDeEntidadesPreparadoPara);
    // Only a successful write uses written: .more is appended on a new line and .kind replaces
    // Information. An in-use file is an Error for an export but a Warning for a named file.
    const Case cases[] = {
        {"export written", csv::WriteResult::Written, exported, {}, QStringLiteral("Exportação concluída!"),
         MessageKind::Information},
        {"export in use", csv::WriteResult::InUse, exported, {},
         QStringLiteral("O ficheiro de destino encontra-se aberto, por favor feche-o."), MessageKind::Error},
        {"export failed", csv::WriteResult::Failed, exported, {}, texto(txt::OcorreuUmErroDuranteAExportacao),
         MessageKind::Error},
        {"named written", csv::WriteResult::Written, file, {}, named, MessageKind::Information},
        {"named written, more", csv::WriteResult::Written, file,
         {.more = QStringLiteral("Cartas por juntar."), .kind = MessageKind::Warning},
         named + QStringLiteral("\nCartas por juntar."), MessageKind::Warning},
        {"named in use", csv::WriteResult::InUse, file, {},
         QStringLiteral("O ficheiro ") + path + QStringLiteral(" encontra-se protegido contra escrita."),
         MessageKind::Warning},
        {"named failed", csv::WriteResult::Failed, file, {},
         QStringLiteral("Não foi possível gravar o ficheiro ") + path + QLatin1Char('.'), MessageKind::Error},
    };
    QWidget parent;
    for (const Case& c : cases) {
        // Cleared on each pass so shown() holds only this case's message.
        test::prompter().reset();
        test::answering(1, [&] { ui::reportCsvWrite(&parent, c.result, path, c.texts, 0, c.written); });
        // Asserted so that shown()[0] is never read from an empty list.
        ASSERT_EQ(test::prompter().shown().size(), 1u) << c.name;
        EXPECT_EQ(test::prompter().shown()[0].text, c.text) << c.name;
        EXPECT_EQ(test::prompter().shown()[0].kind, c.kind) << c.name;
    }
}
