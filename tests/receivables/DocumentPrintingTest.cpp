// The order and naming of the copies printed after a save and from the
// document print dialog.
#include "receivables/DocumentPrinting.h"

#include "core/TextIds.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;

namespace {

// A plan written short: "R7/2" is copy 2 of receipt 7, "A1+2/1" the first
// copy of notices 1 and 2 together, "!" a copy that opens the drawer.
QStringList shortly(const std::vector<Trabalho>& plan)
{
    // "A" for a notice and "R" for a receipt; any other document is written "C". The keys are
    // joined by '+', then '/' and the copy number, and '!' when the copy opens the drawer.
    QStringList out;
    for (const Trabalho& t : plan) {
        QString s = t.documento == Documento::Aviso ? QStringLiteral("A")
                    : t.documento == Documento::Recibo ? QStringLiteral("R")
                                                       : QStringLiteral("C");
        QStringList keys;
        for (const std::int64_t k : t.chaves)
            keys << QString::number(k);
        s += keys.join(QLatin1Char('+')) + QLatin1Char('/') + QString::number(t.via);
        if (t.abreGaveta)
            s += QLatin1Char('!');
        out << s;
    }
    return out;
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromLatin1(i);
    return out;
}

} // namespace

TEST(DocumentPrintingTest, AfterASaveTheNoteComesFirstThenEachReceiptsCopiesInTheOrderWritten)
{
    struct Case {
        std::optional<std::int64_t> nota;
        std::vector<std::int64_t> recibos;
        int viasCreditos;
        int viasRecibos;
        QStringList expected;
    };
    // The note prints viasCreditos copies first and never opens the drawer. Then each receipt
    // prints all its copies before the next receipt, each copy with the drawer. A zero copy count
    // drops that kind entirely.
    const Case cases[] = {
        {std::nullopt, {7}, 1, 3, list({"R7/1!", "R7/2!", "R7/3!"})},
        {std::nullopt, {7}, 1, 0, {}},
        {std::nullopt, {7, 9}, 1, 2, list({"R7/1!", "R7/2!", "R9/1!", "R9/2!"})},
        {4, {7}, 2, 1, list({"C4/1", "C4/2", "R7/1!"})},
        {4, {}, 1, 3, list({"C4/1"})},
        {4, {7}, 0, 1, list({"R7/1!"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortly(impressaoAposGravar(c.nota, c.recibos, c.viasCreditos, c.viasRecibos)), c.expected)
            << c.expected.join(QLatin1Char(' ')).toStdString();
}

TEST(DocumentPrintingTest, TheDialogPrintsByKind)
{
    struct Case {
        int tipo;
        std::vector<std::int64_t> chaves;
        int vias;
        bool agrupar;
        QStringList expected;
    };
    // Kinds 6 and 2 print receipts, 5 and 3 credits, 4 and 1 notices. Grouped notices form one job
    // of all keys per copy. Ungrouped notices print every key for copy 1 and then copy 2, while
    // receipts print each key's copies together, and grouping leaves them unchanged. Zero copies,
    // kinds 0 and 7, or no keys give an empty plan.
    const Case cases[] = {
        {6, {1, 2}, 2, false, list({"R1/1", "R1/2", "R2/1", "R2/2"})},
        {2, {5}, 2, true, list({"R5/1", "R5/2"})},
        {5, {3, 4}, 1, false, list({"C3/1", "C4/1"})},
        {3, {3}, 2, false, list({"C3/1", "C3/2"})},
        {4, {1, 2, 3}, 2, true, list({"A1+2+3/1", "A1+2+3/2"})},
        {4, {1, 2, 3}, 2, false, list({"A1/1", "A2/1", "A3/1", "A1/2", "A2/2", "A3/2"})},
        {1, {8}, 2, true, list({"A8/1", "A8/2"})},
        {6, {1, 2}, 0, false, {}},
        {0, {1}, 2, false, {}},
        {7, {1}, 2, false, {}},
        {6, {}, 2, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortly(impressaoDoDialogo(c.tipo, c.chaves, c.vias, c.agrupar)), c.expected)
            << "kind " << c.tipo << ", " << c.vias << " copies";
}

TEST(DocumentPrintingTest, CaptionsCopiesSettingAndThePreselectedItem)
{
    struct Case {
        int tipo;
        int titulo;
        const char* setting;
    };
    // Kinds 0, 3 and 5 use the credit caption and copies setting, 1 and 4 the notice ones, 2 and 6
    // the receipt ones. Kind 9 gets the generic caption and no setting.
    for (const Case& c : {Case{0, txt::ImprimirCredito, "NViasCreditos"}, Case{1, txt::ImprimirAviso, "NViasAvisos"},
                          Case{2, txt::ImprimirRecibo, "NViasRecibos"}, Case{3, txt::ImprimirCredito, "NViasCreditos"},
                          Case{4, txt::ImprimirAviso, "NViasAvisos"}, Case{5, txt::ImprimirCredito, "NViasCreditos"},
                          Case{6, txt::ImprimirRecibo, "NViasRecibos"}, Case{9, txt::ImprimirDocumento, ""}}) {
        EXPECT_EQ(tipoImpressao(c.tipo).titulo, c.titulo) << c.tipo;
        EXPECT_EQ(tipoImpressao(c.tipo).viasSetting, QString::fromLatin1(c.setting)) << c.tipo;
    }
    // The preselected index is the count's position in itensVias: 1 gives 0 and 4 gives 3, and no
    // count gives 0. A count of 0 gives -1 rather than the index of item "0", and 7 gives -1.
    EXPECT_EQ(itensVias(), list({"1", "2", "3", "4", "0"}));
    EXPECT_EQ(viasPreseleccionadas(std::nullopt), 0);
    EXPECT_EQ(viasPreseleccionadas(1), 0);
    EXPECT_EQ(viasPreseleccionadas(4), 3);
    EXPECT_EQ(viasPreseleccionadas(0), -1);
    EXPECT_EQ(viasPreseleccionadas(7), -1);
}
