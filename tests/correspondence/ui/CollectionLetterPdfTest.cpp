// Report 27 laid out from its template into a PDF: the letters of a grouped
// and of an ungrouped fixture against their stored texts.
#include "correspondence/CollectionLetterReport.h"
#include "correspondence/LetterTexts.h"
#include "core/ui/report/Relatorios.h"
#include "core/ui/report/ReportPresenter.h"
#include "correspondence/LetterFixtures.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Lays out the collection-letter report from seeded data into a PDF and compares its page text
// with stored golden files, once with letters grouped by payer and once without. seed() fills one
// condominium with three fractions, two payers (one with a proxy), four notices and a credit.
// letters() then builds the letter lines for all three fractions, filters them with
// keepOwedLetters, builds report kCollectionLetterReport through a fresh registry and writes the
// PDF. Its pages come back joined by a "<página>" marker, so counting markers gives the page count
// less one. kPrintedAt is the fixed print time handed to the ReportContext, so the laid-out text
// does not depend on the clock.
const QDateTime kPrintedAt(QDate(2026, 1, 10), QTime(10, 0));

// Condominium 0007 "Jardim das Flores": Rui Sousa owns "   A" and "   B",
// Ana Lima (through her proxy) owns "   C"; notices and a credit.
class CollectionLetterPdfTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The licence name holds "&" and accented letters, so the golden text records how such
        // characters come out of the template.
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim das Flores"));
        // The code 0 with Mode::Insert adds a new text. Its name "Aviso" is the one letters() puts
        // in r.texto, and its closing text spans two lines.
        LetterTexts::save(session(), records::Mode::Insert,
                          {0, QStringLiteral("Aviso"), QStringLiteral("Vimos lembrar os valores em dívida abaixo."),
                           QStringLiteral("Com os melhores cumprimentos,\nA administração")});
        // insert() returns the new key from CodProcurador, which becomes Ana's .procurador below.
        // The proxy's two-line address sits beside Rui's own two-line address.
        const auto proxy = test::RowBuilder(QStringLiteral("TProcurador"))
                               .set(QStringLiteral("Nome"), QStringLiteral("Dr. Paulo Reis"))
                               .set(QStringLiteral("Morada"), QStringLiteral("Av. Central 10\n4700-001 Braga"))
                               .insert(db(), QStringLiteral("CodProcurador"));
        const auto rui = test::addPayer(db(), {.nome = QStringLiteral("Rui Sousa"),
                                               .morada = QStringLiteral("Rua do Sol 3\n4700-100 Braga"),
                                               .formaTratamento = QStringLiteral("Sr.")});
        const auto ana = test::addPayer(db(), {.nome = QStringLiteral("Ana Lima"), .procurador = proxy});
        fraction("   A", "Primeiro esquerdo", rui);
        // The description carries "<", ">", "&" and "ª", so the layout has to keep markup
        // characters and non-ASCII text as they are.
        fraction("   B", "Loja <1> & Cª", rui);
        fraction("   C", "Cave", ana);
        // Amounts are in cents: 6000 is 60,00. Fraction "   A" owes two months and "   B" owes
        // 25,50.
        notice(1, "   A", rui, QDate(2025, 2, 5), 6000, "Quota de Fevereiro");
        notice(2, "   A", rui, QDate(2025, 3, 5), 6000, "Quota de Março");
        notice(3, "   B", rui, QDate(2025, 3, 5), 2550, "Quota de Março");
        // An invalid QDate gives this notice no due date.
        notice(4, "   C", ana, QDate(), 4000, "Obras no telhado");
        // A credit of 30,00 on "   B" is larger than its 25,50 notice. The ungrouped test counts
        // on "   B" getting no letter.
        test::creditRow(QStringLiteral("   B"), rui, Money::fromUnits(30))
            .set(QStringLiteral("NCredito"), 9)
            .set(QStringLiteral("Data"), QDate(2025, 4, 1))
            .insert(db());
    }
    // Codes are padded ASCII and read as Latin-1. Descriptions are read as UTF-8 because of
    // literals such as "Cª".
    void fraction(const char* code, const char* description, std::int64_t owner)
    {
        test::addFraction(db(), QStringLiteral("0007"), {.codigo = QString::fromLatin1(code),
                                                         .nome = QString::fromUtf8(description),
                                                         .proprietario = owner});
    }
    void notice(int number, const char* fraction, std::int64_t payer, const QDate& due, std::int64_t cents,
                const char* description)
    {
        // The helper starts from owedNotice for the fraction, payer, due date and amount, then
        // sets the number and description it does not take.
        test::NoticeSpec n = test::owedNotice(QString::fromLatin1(fraction), payer, due, Money::fromCents(cents));
        n.numero = number;
        n.descricao = QString::fromUtf8(description);
        test::addNotice(db(), QStringLiteral("0007"), n);
    }
    // The letters of every fraction, laid out into a PDF, as text.
    QString letters(bool agrupar)
    {
        LetterRequest r;
        r.codCondominio = QStringLiteral("0007");
        r.texto = QStringLiteral("Aviso");
        r.agrupar = agrupar;
        // The same three fractions that seed() created, each with the description stored for it.
        r.fraccoes = {{QStringLiteral("   A"), QStringLiteral("Primeiro esquerdo")},
                      {QStringLiteral("   B"), QStringLiteral("Loja <1> & Cª")},
                      {QStringLiteral("   C"), QStringLiteral("Cave")}};
        std::vector<LetterLine> lines = letterLines(db(), r, 0);
        // Filters `lines` in place according to the grouping, before the lines go into the
        // options. The ungrouped test shows the effect: "   B" leaves no letter.
        keepOwedLetters(lines, agrupar);
        // A registry local to this call; registerReports fills it before build() looks the report
        // up by number.
        report::ReportRegistry registry;
        registerReports(registry);
        // The place-and-date string passed here is checked verbatim in the grouped test.
        const CollectionLetterOptions options{r.codCondominio, r.texto, agrupar, false,
                                              QStringLiteral("Braga, 10-01-2026"), lines};
        const lumiro::ui::report::PresentedReport presented{
            kCollectionLetterReport, QString(),
            registry.build(kCollectionLetterReport, db(), options, report::ReportContext{0, QStringLiteral("Quelbar"), kPrintedAt})};
        // The temporary folder and its PDF are removed when `out` leaves scope, after
        // test::pdfPages has read the file.
        const QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("cartas.pdf"));
        lumiro::ui::report::reportPresenter().writePdf(session(), presented, pdf);
        // Joining with "\n<página>\n" and adding a final newline gives a text with one marker
        // between every two pages. Two pages give one marker.
        return test::pdfPages(pdf).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
    }
    // Golden files are named relative to LUMIRO_GOLDEN_DIR, a path fixed at build time.
    static QString golden(const char* name) { return QStringLiteral(LUMIRO_GOLDEN_DIR "/") + QString::fromLatin1(name); }
};

} // namespace

TEST_P(CollectionLetterPdfTest, GroupedLettersMatchTheStoredText)
{
    const QString text = letters(true);
    // Rui's two fractions in one letter, Ana's through her proxy; each
    // letter on a page of its own.
    EXPECT_EQ(text.count(QStringLiteral("<página>")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Braga, 10-01-2026")));
    // The last argument is true only on the SQLite backend.
    test::expectGolden(text, golden("letters-grouped.txt"), GetParam() == db::Backend::Sqlite);
}

TEST_P(CollectionLetterPdfTest, UngroupedLettersMatchTheStoredText)
{
    const QString text = letters(false);
    // Fraction B owes 25,50 less a credit of 30,00: no letter for it.
    EXPECT_EQ(text.count(QStringLiteral("<página>")), 1) << text.toStdString();
    test::expectGolden(text, golden("letters-ungrouped.txt"), GetParam() == db::Backend::Sqlite);
}

// Instantiates both tests for each engine; GetParam() yields the db::Backend used in the golden
// calls.
LUMIRO_BOTH_ENGINES(CollectionLetterPdfTest);
