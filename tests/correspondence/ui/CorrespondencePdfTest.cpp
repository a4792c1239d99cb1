// The printouts of the correspondence window laid out from their templates
// into PDF files, against their stored texts, and the installation's
// customised copy of a layout preferred to the program's own.
#include "correspondence/Circulars.h"
#include "correspondence/LetterFixtures.h"
#include "correspondence/RegisteredMail.h"
#include "correspondence/ReserveFundDeclaration.h"
#include "core/report/CatalogoRelatorios.h"
#include "core/ui/report/ReportPresenter.h"
#include "support/Fixtures.h"
#include "PdfText.h"
#include "support/ReportTest.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// Condominium 0007 "Jardim" at Rua do Sol: "   1" of Rui Sousa ("Dr.", at
// two lines), let to Ana Lima; "   2" of Ana Lima.
class CorrespondencePdfTest : public test::EngineTest {
protected:
    // Lays out the correspondence window's printouts (circulars, the reserve-fund declaration and
    // six registered-mail forms) from their templates into PDFs, and compares the page text with
    // golden files on both engines. seed() creates one condominium with two payers and two
    // fractions and registers the three report families in registry_. Each test builds its
    // options, turns them into PDF text through pdf() and compares it with expectGolden(). The
    // circular test also drops a customised template into the installation's custom folder and
    // checks that it replaces the program's own layout until the file is deleted.
    void seed() override
    {
        db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        // Rui's form of address "Dr." and his two-line address give the layouts a title and a
        // multi-line block to carry.
        rui = test::addPayer(db(), {.nome = QStringLiteral("Rui Sousa"),
                                    .morada = QStringLiteral("Rua das Flores, 2\n1000-002 Lisboa"),
                                    .formaTratamento = QStringLiteral("Dr.")});
        // Ana's address holds "<", ">" and "&" to show that markup characters in data reach the
        // PDF as text.
        ana = test::addPayer(db(), {.nome = QStringLiteral("Ana Lima"),
                                    .morada = QStringLiteral("Rua <Nova> & Filhos, 3")});
        // Fraction "   1" is Rui's and let to Ana. "   2" is Ana's, and 0 gives it no tenant.
        test::addLetFraction(db(), "   1", rui, ana);
        test::addLetFraction(db(), "   2", ana, 0);
        // Registers into the fixture's own registry_, which every pdf() call reads.
        correspondence::registerCircularReport(registry_);
        correspondence::registerDeclarationReport(registry_);
        correspondence::registerRegisteredMailReports(registry_);
    }
    // Report `number` built from `options`, laid out into a PDF, as text.
    template <typename Options>
    QString pdf(report::ReportNumber<Options> number, const Options& options)
    {
        // The helper takes the session, registry, report number and options and returns the PDF's
        // text. Pages are separated by "<página>", as the page-count checks below expect.
        return test::reportPdfText(session(), registry_, number, options);
    }
    void expectGolden(const QString& text, const char* name)
    {
        // The golden comparison receives true as its last argument only on the SQLite backend.
        test::expectGolden(text, QStringLiteral(LUMIRO_GOLDEN_DIR "/") + QString::fromLatin1(name),
                           GetParam() == db::Backend::Sqlite);
    }
    report::ReportRegistry registry_;
    // Payer keys set by seed(); 0 until then.
    std::int64_t rui = 0, ana = 0;
};

} // namespace

TEST_P(CorrespondencePdfTest, TheCircularsMatchTheStoredTextAndACustomisedCopyIsPreferred)
{
    // Circulars to the owners of both fractions. The payer list {rui, ana} gives the order of the
    // addressees.
    const correspondence::CircularOptions owners{QStringLiteral("0007"), correspondence::Addressee::Proprietario,
                                                 {QStringLiteral("   1"), QStringLiteral("   2")}, {rui, ana}};
    const QString text = pdf(correspondence::kCircularReport, owners);
    // One marker: two pages, one circular for each addressee.
    EXPECT_EQ(text.count(QStringLiteral("<página>")), 1) << text.toStdString();
    expectGolden(text, "circulars.txt");

    // The installation's own circular, while it is there.
    const QDir custom(report::CatalogoRelatorios::customFolder(session().install));
    ASSERT_TRUE(custom.mkpath(QStringLiteral(".")));
    // The customised copy has to carry the same file name as the program's layout for the
    // circular.
    QFile copy(custom.filePath(QStringLiteral("C_rCirculAP.html")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    // A minimal template: a body marker, then one paragraph repeated for each entry of
    // "circulares" with the addressee put in.
    copy.write("<!--lumiro:body-->{{#circulares}}<p>Caro {{destinatario}}, a reunião é na sexta.</p>{{/circulares}}");
    copy.close();
    // With the copy present, the PDF holds only the custom paragraphs, one line per addressee,
    // with Rui's "Dr." in front of his name.
    EXPECT_EQ(pdf(correspondence::kCircularReport, owners),
              QStringLiteral("Caro Dr. Rui Sousa, a reunião é na sexta.\nCaro Ana Lima, a reunião é na sexta.\n"));
    ASSERT_TRUE(copy.remove());
    // Once the copy is removed, the output matches the first run exactly, so the program's own
    // layout is back.
    EXPECT_EQ(pdf(correspondence::kCircularReport, owners), text);
}

TEST_P(CorrespondencePdfTest, TheDeclarationMatchesTheStoredText)
{
    // A processing row of type "F" for 2024. Its key links the notices below to that year's
    // processing.
    const std::int64_t fr = test::RowBuilder(QStringLiteral("TProcessamento"))
                                .set(QStringLiteral("CodCondominio"), QStringLiteral("0007"))
                                .set(QStringLiteral("TipoProc"), QStringLiteral("F"))
                                .set(QStringLiteral("Ano"), 2024)
                                .insert(db(), QStringLiteral("CodProcessamento"));
    int number = 0;
    // Three notices: two on "   1" for Rui (debit 0 and 10) and one on "   2" for Ana (debit 0).
    // All share the value 25,00 and are due 08-03-2024.
    for (const auto& [fraction, payer, debito] :
         {std::tuple{"   1", rui, 0}, std::tuple{"   1", rui, 10}, std::tuple{"   2", ana, 0}}) {
        test::NoticeSpec n =
            test::owedNotice(QString::fromLatin1(fraction), payer, QDate(2024, 3, 8), Money::fromUnits(debito));
        n.valor = Money::fromUnits(25);
        n.codProc = fr;
        n.tipoProc = QStringLiteral("F");
        // Numbers run 1, 2, 3 in loop order.
        n.numero = ++number;
        // The description holds "<" and ">" so the golden text shows them unescaped in the
        // declaration.
        n.descricao = QStringLiteral("Fundo de reserva <Março>");
        test::addNotice(db(), QStringLiteral("0007"), n);
    }
    // Declarations for both fractions, year 2024, every payer.
    const QString text = pdf(correspondence::kDeclarationReport,
                             correspondence::DeclarationOptions{QStringLiteral("0007"), {QStringLiteral("   1"), QStringLiteral("   2")},
                                                                2024, correspondence::Payers::Todas});
    // Two pages, one declaration for each payer.
    EXPECT_EQ(text.count(QStringLiteral("<página>")), 1) << text.toStdString();
    expectGolden(text, "reserve-fund-declaration.txt");
}

TEST_P(CorrespondencePdfTest, EachRegisteredMailFormHasItsOwnLayout)
{
    using correspondence::RegisteredKind;
    // Rui owns two fractions: one entry each, or one with both.
    test::addLetFraction(db(), "   3", rui, 0);
    // Normal routing without acknowledgement: only the normal box ticked.
    const correspondence::RegisteredMailOptions options{QStringLiteral("0007"), correspondence::Addressee::Proprietario,
                                                        {rui, ana}, true, false, correspondence::Routing::Normal};
    // Each case names a form kind, whether entries are grouped, the golden file and the number of
    // pages expected.
    const struct {
        RegisteredKind kind;
        bool agrupar;
        const char* golden;
        int pages;
    } cases[] = {
        {RegisteredKind::Colectivo, false, "registered-45.txt", 1},
        {RegisteredKind::Colectivo, true, "registered-46.txt", 1},
        {RegisteredKind::Individual, false, "registered-47.txt", 3},
        {RegisteredKind::Individual, true, "registered-48.txt", 2},
        {RegisteredKind::AvisoRecepcao, false, "registered-49.txt", 3},
        {RegisteredKind::AvisoRecepcao, true, "registered-50.txt", 2},
    };
    for (const auto& c : cases) {
        // The golden file's name labels any failure of that iteration.
        SCOPED_TRACE(c.golden);
        // The report number comes from the kind and the grouping; the same options serve every
        // case.
        const QString text = pdf(correspondence::registeredMailReport(c.kind, c.agrupar), options);
        // A document of n pages holds n - 1 "<página>" markers.
        EXPECT_EQ(text.count(QStringLiteral("<página>")), c.pages - 1) << text.toStdString();
        // Every form shows the routing boxes with only "Normal" ticked, as the options ask.
        EXPECT_TRUE(text.contains(QStringLiteral("Prioritário [ ] Normal [X] Económico [ ] Aviso de recepção [ ]")))
            << text.toStdString();
        expectGolden(text, c.golden);
    }
}

// Instantiates the suite for each engine.
LUMIRO_BOTH_ENGINES(CorrespondencePdfTest);
