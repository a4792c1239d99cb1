// The address files of a mail merge on both engines: the records of owners
// and tenants, grouped or one per fraction, the proxy's address block; the
// records of the collection letters' addressees; the file as written and
// read back, a failed write, and the program's own folders refused.
#include "correspondence/AddressFiles.h"
#include "correspondence/OdtDocument.h"
#include "core/Money.h"
#include "core/TextIds.h"
#include "correspondence/LetterFixtures.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Condominium 0007: Rui ("Prof.", proxy Ana Lopes) owns "   A" (125,5 per
// mille) and "   B" (80); Bia owns "   C", rented by Teresa, whose billing
// address is filled; "   D" is Bia's, without tenant.
class AddressFilesTest : public test::EngineTest {
protected:
    // Ana goes straight into TProcurador and only her key reaches Rui through procurador. The
    // expected records show her address, prefixed by an "Ao c. de" line with her name, standing in
    // for Rui's.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        const auto ana = test::RowBuilder(QStringLiteral("TProcurador"))
                             .set(QStringLiteral("Nome"), QStringLiteral("Ana Lopes"))
                             .set(QStringLiteral("Morada"), QStringLiteral("Rua Nova 1\n4700-001 Braga"))
                             .set(QStringLiteral("Email"), QStringLiteral("ana@lopes.pt"))
                             .insert(db(), QStringLiteral("CodProcurador"));
        // Rui's email and observations appear unchanged in every one of his records, and his
        // "Prof." yields the salutation "Exmº. Sr. Prof.".
        const auto rui = test::addPayer(db(), {.nome = QStringLiteral("Rui d'Eça"),
                                               .email = QStringLiteral("rui@eca.pt"),
                                               .formaTratamento = QStringLiteral("Prof."),
                                               .procurador = ana,
                                               .obs = QStringLiteral("Só de manhã")});
        // Bia's billing address is left empty, so her records fall back to her address "Rua do Sol
        // 3...".
        const auto bia = test::addPayer(db(), {.nome = QStringLiteral("Bia Costa"),
                                               .morada = QStringLiteral("Rua do Sol 3\n1000-100 Lisboa"),
                                               .moradaFact = QString()});
        // Teresa has both an address and a billing address; her tenant record carries "Apartado
        // 5", so the billing address takes precedence.
        const auto teresa = test::addPayer(db(), {.nome = QStringLiteral("Teresa Luz"),
                                                  .morada = QStringLiteral("Rua A"),
                                                  .moradaFact = QStringLiteral("Apartado 5")});
        // The per-mille is parsed with a decimal comma and comes back as "125,5" in the
        // per-fraction records; the whole 80 comes back as "80", with no decimals.
        fraction("   A", rui, 0, Money::parse(QStringLiteral("125,5")).value());
        fraction("   B", rui, 0, Money::fromUnits(80));
        fraction("   C", bia, teresa, Money::fromUnits(40));
        fraction("   D", bia, 0, Money::fromUnits(10));
    }
    // A tenant of 0 means the fraction has no tenant, which is why "   D" yields no tenant record.
    void fraction(const char* code, std::int64_t owner, std::int64_t tenant, Money permilagem)
    {
        // Codes keep their leading spaces, and the records return them padded the same way, so
        // expected values must use "   A" and not "A".
        test::addFraction(db(), QStringLiteral("0007"), {.codigo = QString::fromLatin1(code),
                                                         .permilagem = permilagem,
                                                         .proprietario = owner,
                                                         .inquilino = tenant});
    }
    // Fixes the condominium to 0007. With agrupar, each addressee gets one record with an empty
    // fraction and per-mille "0"; without it, each addressee gets one record per fraction.
    std::vector<QStringList> records(Addressee who, bool agrupar, const QStringList& fractions)
    {
        return addressRecords(db(), {QStringLiteral("0007"), who, agrupar, fractions});
    }
};

// The address block expected for an addressee with a proxy: the "Ao c. de" line, then the proxy's
// two address lines.
const QString kRuiMorada = QStringLiteral("Ao c. de Ana Lopes\nRua Nova 1\n4700-001 Braga");

// The records of a file as a spreadsheet reads it: values in double quotes
// (inner ones doubled) separated by ";", records ending in CR LF; line
// breaks inside a quoted value belong to it.
std::vector<QStringList> readRecords(const QByteArray& bytes)
{
    // A leading UTF-8 byte order mark is dropped, so the first value starts at its opening quote.
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    std::vector<QStringList> out;
    QStringList record;
    QString value;
    bool quoted = false;
    // One pass over the characters. Inside quotes every character, line breaks included, belongs
    // to the value; outside quotes only ";" and CR LF have a meaning.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted value stands for one quote; ++i skips the second of
            // the pair.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                value += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                value += c;
        } else if (c == QLatin1Char('"')) {
            // A character outside quotes that is not a separator is appended to the value as it
            // stands, even after a closing quote.
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            // A semicolon outside quotes ends the value but not the record.
            record << value;
            value.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            // CR LF outside quotes ends both the value and the record. A lone CR or LF outside
            // quotes stays in the value.
            ++i;
            record << value;
            value.clear();
            out.push_back(record);
            record.clear();
        } else {
            value += c;
        }
    }
    // A file that ends inside a quoted value fails here.
    EXPECT_FALSE(quoted);
    // Input such as "a";"b" without a final CR LF leaves record ["a"] and value "b" pending, which
    // fails this check.
    EXPECT_TRUE(record.isEmpty() && value.isEmpty()) << "the last record is not ended";
    return out;
}

// The collection letters of condominium 0007: "Cap." Rui Lima owns "   A"
// (125,5 per mille) and "   B" (80) and owes on both; "Engª." Marta Reis,
// whose proxy is Ana Lopes, owns "   C" (40) and is in credit on it; Bia
// d'Costa rents "   D" (10) from "Arq." Luís Melo and owes on it; Teresa
// Luz owes on "   A" only what fell due before 2025.
class CollectionAddressFileTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        // The same proxy as above. Here she serves Marta, whose records carry Ana's email as well
        // as her address.
        const auto ana = test::RowBuilder(QStringLiteral("TProcurador"))
                             .set(QStringLiteral("Nome"), QStringLiteral("Ana Lopes"))
                             .set(QStringLiteral("Morada"), QStringLiteral("Rua Nova 1\n4700-001 Braga"))
                             .set(QStringLiteral("Email"), QStringLiteral("ana@lopes.pt"))
                             .insert(db(), QStringLiteral("CodProcurador"));
        // Each payer gets the address "Rua de <name>"; empty strings stand for no form of address
        // and no email.
        const auto rui = payer("Rui Lima", "Cap.", "rui@lima.pt");
        const auto marta = test::addPayer(db(), {.nome = QStringLiteral("Marta Reis"),
                                                 .email = QStringLiteral("marta@reis.pt"),
                                                 .formaTratamento = QStringLiteral("Engª."),
                                                 .procurador = ana});
        const auto bia = payer("Bia d'Costa", "", "");
        const auto luis = payer("Luís Melo", "Arq.", "");
        // Teresa's "Srª." produces "Exmª. Srª. D." in the expected records.
        const auto teresa = payer("Teresa Luz", "Srª.", "");
        fraction("   A", rui, 0, Money::parse(QStringLiteral("125,5")).value());
        fraction("   B", rui, 0, Money::fromUnits(80));
        fraction("   C", marta, 0, Money::fromUnits(40));
        // Luís owns D and Bia rents it, so with owner copies Luís gets a record for Bia's notice.
        fraction("   D", luis, bia, Money::fromUnits(10));
        // This due date falls after the request's lower bound of 1 January 2025, so these notices
        // count.
        const QDate due(2025, 2, 5);
        test::addOwedNotice(db(), QStringLiteral("   A"), rui, due, Money::fromUnits(100));
        test::addOwedNotice(db(), QStringLiteral("   B"), rui, due, Money::fromUnits(50));
        test::addOwedNotice(db(), QStringLiteral("   C"), marta, due, Money::fromUnits(30));
        // A credit of 80 against the 30 owed leaves Marta in credit on C.
        test::creditRow(QStringLiteral("   C"), marta, Money::fromUnits(80)).insert(db());
        test::addOwedNotice(db(), QStringLiteral("   D"), bia, due, Money::fromUnits(20));
        // This notice fell due on 1 December 2024, before the bound, so it counts only when the
        // bound is removed.
        test::addOwedNotice(db(), QStringLiteral("   A"), teresa, QDate(2024, 12, 1), Money::fromUnits(15));
    }
    std::int64_t payer(const char* name, const char* forma, const char* email)
    {
        const QString n = QString::fromUtf8(name);
        return test::addPayer(db(), {.nome = n,
                                     .morada = QStringLiteral("Rua de ") + n,
                                     .email = QString::fromUtf8(email),
                                     .formaTratamento = QString::fromUtf8(forma)});
    }
    void fraction(const char* code, std::int64_t owner, std::int64_t tenant, Money permilagem)
    {
        test::addFraction(db(), QStringLiteral("0007"), {.codigo = QString::fromLatin1(code),
                                                         .permilagem = permilagem,
                                                         .proprietario = owner,
                                                         .inquilino = tenant});
    }
    static LetterRequest request(bool agrupar, bool copiaProprietario)
    {
        LetterRequest r;
        r.codCondominio = QStringLiteral("0007");
        // All four fractions are marked, each with an empty second member.
        for (const char* f : {"   A", "   B", "   C", "   D"})
            r.fraccoes.push_back({QString::fromLatin1(f), QString()});
        r.desde = QDate(2025, 1, 1);
        r.agrupar = agrupar;
        r.copiaProprietario = copiaProprietario;
        // The letters would leave the credits out: the file takes them all
        // the same.
        r.incluirCreditos = false;
        return r;
    }
};

// The same proxy block as kRuiMorada, expected for Marta.
const QString kMartaMorada = QStringLiteral("Ao c. de Ana Lopes\nRua Nova 1\n4700-001 Braga");

} // namespace

TEST_P(AddressFilesTest, OwnersOrTenantsGroupedOrOnePerFraction)
{
    // Grouped over A, B and C: Rui's two fractions collapse into one record, and Bia's C gives her
    // record. Bia has no form of address, so her salutation is empty, and the expected order puts
    // her first.
    const QStringList all{QStringLiteral("   A"), QStringLiteral("   B"), QStringLiteral("   C")};
    EXPECT_EQ(records(Addressee::Proprietario, true, all),
              (std::vector<QStringList>{
                  {"", "Bia Costa", "Rua do Sol 3\n1000-100 Lisboa", "", "", "0", ""},
                  {"Exmº. Sr. Prof.", "Rui d'Eça", kRuiMorada, "rui@eca.pt", "", "0", "Só de manhã"}}));
    // The fractions are asked for as B then A, yet the records come out A then B, with each
    // fraction's per-mille.
    EXPECT_EQ(records(Addressee::Proprietario, false, {QStringLiteral("   B"), QStringLiteral("   A")}),
              (std::vector<QStringList>{
                  {"Exmº. Sr. Prof.", "Rui d'Eça", kRuiMorada, "rui@eca.pt", "   A", "125,5", "Só de manhã"},
                  {"Exmº. Sr. Prof.", "Rui d'Eça", kRuiMorada, "rui@eca.pt", "   B", "80", "Só de manhã"}}));
    // A marked fraction without tenant gives no record; the billing address
    // comes before the address.
    EXPECT_EQ(records(Addressee::Inquilino, false, {QStringLiteral("   C"), QStringLiteral("   D")}),
              (std::vector<QStringList>{{"", "Teresa Luz", "Apartado 5", "", "   C", "40", ""}}));
    // An empty fraction list yields no records at all, not every fraction.
    EXPECT_TRUE(records(Addressee::Proprietario, true, {}).empty());
}

TEST_P(AddressFilesTest, TheFileKeepsTheAddressLinesInsideTheirValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Moradas.csv"));
    ASSERT_EQ(writeAddressFile(path, records(Addressee::Proprietario, true, {QStringLiteral("   A")})),
              csv::WriteResult::Written);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file begins with the UTF-8 byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // A header of field names comes first; every value is quoted and every record ends in CR LF.
    // The proxy address keeps its bare line feeds inside its quoted value.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), QStringLiteral("\"FormaTratamento\";\"Nome\";\"Morada\";\"Email\";\"CodFraccao\";\"Permilagem\";\"Obs\"\r\n"
                                   "\"Exmº. Sr. Prof.\";\"Rui d'Eça\";\"Ao c. de Ana Lopes\nRua Nova 1\n4700-001 Braga\";"
                                   "\"rui@eca.pt\";\"\";\"0\";\"Só de manhã\"\r\n"));
    // The file must be unreadable by the group and by others.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// Names a spreadsheet would take for formulas are written as texts; the
// per-mille is a value and stays as it is. The records themselves (what the
// merged letters read) keep the names as typed.
TEST_P(AddressFilesTest, NamesThatLookLikeFormulasAreWrittenAsTexts)
{
    // The name starts with "=", and the address starts with "@" and has a second line starting
    // with "+".
    const auto formula = test::addPayer(db(), {.nome = QStringLiteral("=1+1"),
                                               .morada = QStringLiteral("@Rua A\n+351 Braga")});
    // A name starting with a minus sign, as an amount would.
    const auto amount = test::addPayer(db(), {.nome = QStringLiteral("-25,50 Lda"), .morada = QStringLiteral("Rua B")});
    fraction("   E", formula, 0, Money::parse(QStringLiteral("12,5")).value());
    fraction("   F", amount, 0, Money::fromUnits(3));
    const std::vector<QStringList> written = records(Addressee::Proprietario, false, {QStringLiteral("   E"), QStringLiteral("   F")});
    // Each record by its fraction.
    const auto byFraction = [](const std::vector<QStringList>& rows, const QString& code) {
        for (const QStringList& r : rows)
            if (r.value(4) == code)
                return r;
        return QStringList();
    };
    EXPECT_EQ(byFraction(written, QStringLiteral("   E")).value(1), QStringLiteral("=1+1"));
    EXPECT_EQ(byFraction(written, QStringLiteral("   F")).value(1), QStringLiteral("-25,50 Lda"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Moradas.csv"));
    ASSERT_EQ(writeAddressFile(path, written), csv::WriteResult::Written);
    // The file read back as a spreadsheet would read it: the header plus the two records.
    const std::vector<QStringList> read = readRecords(test::fileBytes(path));
    ASSERT_EQ(read.size(), 3u);
    // The name gets a leading apostrophe, while the per-mille "3" is left alone.
    EXPECT_EQ(byFraction(read, QStringLiteral("   F")), (QStringList{"", "'-25,50 Lda", "Rua B", "", "   F", "3", ""}));
    // Only the start of the address is marked: "@Rua A" gets the apostrophe, but "+351" after the
    // line break does not.
    EXPECT_EQ(byFraction(read, QStringLiteral("   E")),
              (QStringList{"", "'=1+1", "'@Rua A\n+351 Braga", "", "   E", "12,5", ""}));
}

TEST_P(AddressFilesTest, TheProgramsOwnFoldersAreRefused)
{
    const InstallSettings& install = session().install;
    // The database file inside the database folder is refused.
    EXPECT_TRUE(isProgramPath(install, QDir(install.databaseFolder()).filePath(QStringLiteral("Lumiro.db"))));
    // A path reached through ".." from the database folder is refused too.
    EXPECT_TRUE(isProgramPath(install, install.databaseFolder() + QStringLiteral("/../BDados/novo/Moradas.csv")));
    // Any file in the workstation folder is refused as well.
    EXPECT_TRUE(isProgramPath(install, QDir(install.workstationFolder).filePath(QStringLiteral("Moradas.csv"))));
    QTemporaryDir dir;
    // A file in an ordinary temporary folder is accepted.
    EXPECT_FALSE(isProgramPath(install, dir.filePath(QStringLiteral("Moradas.csv"))));
}

TEST_P(AddressFilesTest, AFailedWriteKeepsTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Moradas.csv"));
    ASSERT_EQ(writeAddressFile(path, records(Addressee::Proprietario, true, {QStringLiteral("   C")})),
              csv::WriteResult::Written);
    const QByteArray before = test::fileBytes(path);
    {
        // While this limit is in scope, files cannot grow past 100 bytes, so the two-record write
        // fails part-way.
        test::FileSizeLimit full(100);
        EXPECT_EQ(writeAddressFile(path, records(Addressee::Proprietario, false, {QStringLiteral("   A"), QStringLiteral("   B")})),
                  csv::WriteResult::Failed);
    }
    // The earlier file survives byte for byte, so a failed write must leave it untouched.
    EXPECT_EQ(test::fileBytes(path), before);
    // A file in a folder that does not exist is not created; the write fails even with no records.
    EXPECT_EQ(writeAddressFile(dir.filePath(QStringLiteral("sem/pasta.csv")), {}), csv::WriteResult::Failed);
}

TEST_P(AddressFilesTest, TheProgramsCircularMergedWithTheRecordsReadsAsThem)
{
    QTemporaryDir dir;
    // The templates live in a "Textos" folder under the temporary folder; seed must write them
    // before any letter can be merged.
    const DocumentTemplates templates(dir.filePath(QStringLiteral("Textos")));
    ASSERT_TRUE(templates.seed());
    const QString addressFile = dir.filePath(QStringLiteral("Moradas.csv"));
    // The merged document takes the address file's name with the extension ".odt".
    const LetterDocument letters = writeLetterDocument(
        templates, DocumentKind::Circular, addressFile,
        records(Addressee::Proprietario, false, {QStringLiteral("   B"), QStringLiteral("   A")}));
    ASSERT_EQ(letters.result.outcome, OdtMerge::Outcome::Written) << letters.result.detail.toStdString();
    EXPECT_EQ(letters.path, dir.filePath(QStringLiteral("Moradas.odt")));
    // An unreadable document becomes an empty text, so the expectations below fail rather than
    // abort.
    const QString text = odt::plainText(letters.path).value_or(QString());
    // Rui's letter per fraction, at his proxy's address, fraction by fraction.
    EXPECT_EQ(text.count(QStringLiteral("Exmº. Sr. Prof. Rui d'Eça\n") + kRuiMorada + QLatin1Char('\n')), 2)
        << text.toStdString();
    const qsizetype a = text.indexOf(QStringLiteral("Fracção:    A — permilagem: 125,5"));
    EXPECT_GE(a, 0) << text.toStdString();
    // The letter for A comes before the letter for B, matching the order of the records.
    EXPECT_GT(text.indexOf(QStringLiteral("Fracção:    B — permilagem: 80")), a);
    EXPECT_FALSE(text.contains(QStringLiteral("«")));
}

// Instantiates every test of this fixture on both engines.
LUMIRO_BOTH_ENGINES(AddressFilesTest);

TEST_P(CollectionAddressFileTest, OneRecordPerAddresseeWithTheLettersOwnSalutations)
{
    // Grouped, with the owner's copies: Luís gets the copy of Bia's notice;
    // Marta, in credit, is there all the same; Teresa's notice fell due
    // before the range.
    EXPECT_EQ(collectionAddressRecords(db(), request(true, true), 0),
              (std::vector<QStringList>{
                  {"Exmº. Sr. Arq.", "Luís Melo", "Rua de Luís Melo", "", "", "0", ""},
                  {"", "Bia d'Costa", "Rua de Bia d'Costa", "", "", "0", ""},
                  {"", "Rui Lima", "Rua de Rui Lima", "rui@lima.pt", "", "0", ""},
                  {"Exmª. Srª. Engª.", "Marta Reis", kMartaMorada, "ana@lopes.pt", "", "0", ""}}));
    // One per addressee and fraction, with the fraction's per-mille; no
    // copies asked.
    EXPECT_EQ(collectionAddressRecords(db(), request(false, false), 0),
              (std::vector<QStringList>{
                  {"", "Bia d'Costa", "Rua de Bia d'Costa", "", "   D", "10", ""},
                  {"", "Rui Lima", "Rua de Rui Lima", "rui@lima.pt", "   A", "125,5", ""},
                  {"", "Rui Lima", "Rua de Rui Lima", "rui@lima.pt", "   B", "80", ""},
                  {"Exmª. Srª. Engª.", "Marta Reis", kMartaMorada, "ana@lopes.pt", "   C", "40", ""}}));
    // Without the date bound Teresa's old notice counts: "Srª." has its own
    // salutation here.
    LetterRequest open = request(true, false);
    // An invalid date removes the lower bound on due dates.
    open.desde = QDate();
    // Only A is marked: Rui owes on it, and Teresa's old notice now counts.
    open.fraccoes = {{QStringLiteral("   A"), QString()}};
    EXPECT_EQ(collectionAddressRecords(db(), open, 0),
              (std::vector<QStringList>{{"", "Rui Lima", "Rua de Rui Lima", "rui@lima.pt", "", "0", ""},
                                        {"Exmª. Srª. D.", "Teresa Luz", "Rua de Teresa Luz", "", "", "0", ""}}));
}

TEST_P(CollectionAddressFileTest, TheChecksAndTheFileReadBack)
{
    LetterRequest r = request(false, false);
    // Zero means the request is not refused.
    EXPECT_EQ(collectionAddressRefusal(r), 0);
    r.fraccoes.clear();
    EXPECT_EQ(collectionAddressRefusal(r), txt::PorFavorSeleccioneUmaFraccao);
    // With a blank code and still no fractions, the refusal names the condominium, so the
    // condominium is checked before the fractions.
    r.codCondominio = QStringLiteral("  ");
    EXPECT_EQ(collectionAddressRefusal(r), txt::CondominioEDePreenchimentoObrigatorio);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Moradas.csv"));
    // With owner copies, round-tripped through the file.
    const std::vector<QStringList> records = collectionAddressRecords(db(), request(false, true), 0);
    ASSERT_EQ(writeAddressFile(path, records), csv::WriteResult::Written);
    const std::vector<QStringList> read = readRecords(test::fileBytes(path));
    // One header line more than the records.
    ASSERT_EQ(read.size(), records.size() + 1);
    EXPECT_EQ(read.front(), addressFileFields());
    EXPECT_EQ(std::vector<QStringList>(read.begin() + 1, read.end()), records);
    for (const QStringList& record : read)
        EXPECT_EQ(record.size(), 7);
    // After the round trip, the last record's address still holds three lines.
    EXPECT_EQ(read.back().at(2).split(QLatin1Char('\n')).size(), 3);
}

LUMIRO_BOTH_ENGINES(CollectionAddressFileTest);
