// The address file of a mail merge on both engines: the records of owners
// and tenants, grouped or one per fraction, the proxy's address block, the
// file as written, and the program's own folders refused.
#include "correspondence/AddressFiles.h"
#include "core/Money.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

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
    void seed() override
    {
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("0007"), QStringLiteral("Jardim")));
        const auto ana = test::RowBuilder(QStringLiteral("TProcurador"))
                             .set(QStringLiteral("Nome"), QStringLiteral("Ana Lopes"))
                             .set(QStringLiteral("Morada"), QStringLiteral("Rua Nova 1\n4700-001 Braga"))
                             .set(QStringLiteral("Email"), QStringLiteral("ana@lopes.pt"))
                             .insert(db(), QStringLiteral("CodProcurador"));
        const auto rui = test::payerRow(QStringLiteral("Rui d'Eça"))
                             .set(QStringLiteral("FormaTratamento"), QStringLiteral("Prof."))
                             .set(QStringLiteral("Email"), QStringLiteral("rui@eca.pt"))
                             .set(QStringLiteral("Obs"), QStringLiteral("Só de manhã"))
                             .set(QStringLiteral("CodProcurador"), ana)
                             .insert(db(), QStringLiteral("CodPagador"));
        const auto bia = test::payerRow(QStringLiteral("Bia Costa"))
                             .set(QStringLiteral("Morada"), QStringLiteral("Rua do Sol 3\n1000-100 Lisboa"))
                             .set(QStringLiteral("MoradaFact"), QString())
                             .insert(db(), QStringLiteral("CodPagador"));
        const auto teresa = test::payerRow(QStringLiteral("Teresa Luz"))
                                .set(QStringLiteral("Morada"), QStringLiteral("Rua A"))
                                .set(QStringLiteral("MoradaFact"), QStringLiteral("Apartado 5"))
                                .insert(db(), QStringLiteral("CodPagador"));
        fraction("   A", rui, 0, Money::parse(QStringLiteral("125,5")).value());
        fraction("   B", rui, 0, Money::fromUnits(80));
        fraction("   C", bia, teresa, Money::fromUnits(40));
        fraction("   D", bia, 0, Money::fromUnits(10));
    }
    void fraction(const char* code, std::int64_t owner, std::int64_t tenant, Money permilagem)
    {
        test::fractionRow(QStringLiteral("0007"), QString::fromLatin1(code))
            .set(QStringLiteral("CodProprietario"), owner)
            .set(QStringLiteral("CodInquilino"), tenant)
            .set(QStringLiteral("Permilagem"), permilagem)
            .insert(db());
    }
    std::vector<QStringList> records(Addressee who, bool agrupar, const QStringList& fractions)
    {
        return addressRecords(db(), {QStringLiteral("0007"), who, agrupar, fractions});
    }
};

const QString kRuiMorada = QStringLiteral("Ao c. de Ana Lopes\nRua Nova 1\n4700-001 Braga");

} // namespace

TEST_P(AddressFilesTest, OwnersOrTenantsGroupedOrOnePerFraction)
{
    const QStringList all{QStringLiteral("   A"), QStringLiteral("   B"), QStringLiteral("   C")};
    EXPECT_EQ(records(Addressee::Proprietario, true, all),
              (std::vector<QStringList>{
                  {"", "Bia Costa", "Rua do Sol 3\n1000-100 Lisboa", "", "", "0", ""},
                  {"Exmº. Sr. Prof.", "Rui d'Eça", kRuiMorada, "rui@eca.pt", "", "0", "Só de manhã"}}));
    EXPECT_EQ(records(Addressee::Proprietario, false, {QStringLiteral("   B"), QStringLiteral("   A")}),
              (std::vector<QStringList>{
                  {"Exmº. Sr. Prof.", "Rui d'Eça", kRuiMorada, "rui@eca.pt", "   A", "125,5", "Só de manhã"},
                  {"Exmº. Sr. Prof.", "Rui d'Eça", kRuiMorada, "rui@eca.pt", "   B", "80", "Só de manhã"}}));
    // A marked fraction without tenant gives no record; the billing address
    // comes before the address.
    EXPECT_EQ(records(Addressee::Inquilino, false, {QStringLiteral("   C"), QStringLiteral("   D")}),
              (std::vector<QStringList>{{"", "Teresa Luz", "Apartado 5", "", "   C", "40", ""}}));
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
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), QStringLiteral("\"FormaTratamento\";\"Nome\";\"Morada\";\"Email\";\"CodFraccao\";\"Permilagem\";\"Obs\"\r\n"
                                   "\"Exmº. Sr. Prof.\";\"Rui d'Eça\";\"Ao c. de Ana Lopes\nRua Nova 1\n4700-001 Braga\";"
                                   "\"rui@eca.pt\";\"\";\"0\";\"Só de manhã\"\r\n"));
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_P(AddressFilesTest, TheProgramsOwnFoldersAreRefused)
{
    const InstallSettings& install = session().install;
    EXPECT_TRUE(isProgramPath(install, QDir(install.databaseFolder()).filePath(QStringLiteral("Lumiro.db"))));
    EXPECT_TRUE(isProgramPath(install, install.databaseFolder() + QStringLiteral("/../BDados/novo/Moradas.csv")));
    EXPECT_TRUE(isProgramPath(install, QDir(install.workstationFolder).filePath(QStringLiteral("Moradas.csv"))));
    QTemporaryDir dir;
    EXPECT_FALSE(isProgramPath(install, dir.filePath(QStringLiteral("Moradas.csv"))));
}

LUMIRO_BOTH_ENGINES(AddressFilesTest);
