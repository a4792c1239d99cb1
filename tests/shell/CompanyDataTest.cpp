#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/CompanyData.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;

TEST(CompanyData, CapitalBox)
{
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {
        {"1234,5", "1.234,50"}, {"50000", "50.000,00"}, {"0,5", "0,50"}, {"", ""},
        // Text that is not a plain amount is kept as it is.
        {"cinco mil", "cinco mil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompanyData::capitalShown(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(CompanyData::capitalForEditing(QStringLiteral("1.234.567,50")), QStringLiteral("1234567,5"));
    EXPECT_EQ(CompanyData::capitalForEditing(QStringLiteral("50 000 €")), QStringLiteral("50 000 €"));

    // The capital is an amount of two decimals at most, typed or as shown;
    // anything else is refused at the save, never stored as another number.
    // A shown form takes no value the box would refuse typed (a minus, more
    // whole digits), and what is saved reads back, through the box's text for
    // editing, as the same value.
    CompanyValues v;
    v.nif = QStringLiteral("5_________");
    struct Reading { const char* capital; bool saved; };
    const Reading readings[] = {{"", true},           {"12345,67", true},   {"12.345,67", true}, {"1,5", true},
                                {"12,34567", false},  {"1,234567", false},  {"0,00001", false},  {"0,00495", false},
                                {"12.34", true},      {"1,2,3", false},     {"cinco mil", false}, {"99999999999", false},
                                {"-1,00", false},     {"-1", false},        {"-0,00", false},    {"-1.234,50", false},
                                {"9.999.999.999,99", true},                 {"99.999.999.999,00", false},
                                {"0,00", true}};
    for (const Reading& r : readings) {
        const QString capital = QString::fromUtf8(r.capital);
        v.capSocial = capital;
        EXPECT_EQ(CompanyData::validate(v, 0), r.saved ? QString() : texto(txt::ValorInvalido)) << r.capital;
        if (!r.saved)
            continue;
        const QString stored = CompanyData::capitalShown(capital);
        const QString editing = CompanyData::capitalForEditing(stored);
        ASSERT_TRUE(CompanyData::readCapital(editing)) << r.capital;
        EXPECT_EQ(CompanyData::readCapital(editing).value(), CompanyData::readCapital(capital).value()) << r.capital;
        EXPECT_EQ(CompanyData::capitalShown(editing), stored) << r.capital;
    }
    EXPECT_EQ(CompanyData::capitalShown(QStringLiteral("0,00")), QStringLiteral("0,00"));
    EXPECT_EQ(CompanyData::capitalShown(QStringLiteral("0,00495")), QStringLiteral("0,00495"));
}

TEST(CompanyData, TheTaxNumberIsRequired)
{
    CompanyValues v;
    v.nif = QStringLiteral("__________");
    EXPECT_EQ(CompanyData::validate(v, 0), QStringLiteral("NIF Obrigatório!"));
    EXPECT_EQ(CompanyData::validate(v, 10000),
              texto(txt::NIF, 10000) + QLatin1Char(' ') + texto(txt::Obrigatorio, 10000) + QLatin1Char('!'));
    v.nif = QStringLiteral("5_________");
    EXPECT_EQ(CompanyData::validate(v, 0), QString());
}

class CompanyDataDb : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(CompanyDataDb);

TEST_P(CompanyDataDb, SavedAndShownAgain)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão Predial, Lda.")});
    CompanyValues v = CompanyData::load(db());
    EXPECT_EQ(v.nome, QStringLiteral("Gestão Predial, Lda."));
    EXPECT_EQ(v.nif, QStringLiteral("__________"));

    v.nome = QStringLiteral("Outro nome");
    v.morada = QStringLiteral("Rua do Sol, 4\n1000-001 Lisboa");
    v.telefone = QStringLiteral("210 000 000 / 910 000 000");
    v.email = QStringLiteral("geral@predial.example");
    v.nif = QStringLiteral("123456789_"); // fewer than ten digits
    v.capSocial = QStringLiteral("50.000,00");
    v.crc = QStringLiteral("Lisboa");
    v.apegac = QStringLiteral("  0042 ");
    ASSERT_FALSE(CompanyData::save(session(), v));

    const auto row = db().queryOne(QStringLiteral("SELECT * FROM TLicenca"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer(u"NContribuinte"), 123456789);
    EXPECT_EQ(row->text(u"Nome"), QStringLiteral("Gestão Predial, Lda.")); // the name is not written
    EXPECT_EQ(row->text(u"APEGAC"), QStringLiteral("0042"));
    EXPECT_EQ(row->text(u"CapSocial"), QStringLiteral("50.000,00"));

    const CompanyValues again = CompanyData::load(db());
    EXPECT_EQ(again.nif, QStringLiteral("123456789_"));
    EXPECT_EQ(again.morada, v.morada);
    EXPECT_EQ(again.telefone, v.telefone);
    EXPECT_EQ(again.email, v.email);
    EXPECT_EQ(again.crc, v.crc);

    // A ten-digit number fits.
    v.nif = QStringLiteral("9876543210");
    ASSERT_FALSE(CompanyData::save(session(), v));
    EXPECT_EQ(CompanyData::load(db()).nif, QStringLiteral("9876543210"));
}

// The name is typed once, at the first start: a blank one is refused, the
// first one stays, whatever is typed after it.
TEST_P(CompanyDataDb, TheNameIsSetOnceWhileTheRowHoldsNone)
{
    const auto stored = [this] { return db().scalar(QStringLiteral("SELECT Nome FROM TLicenca")).toText(); };
    EXPECT_TRUE(CompanyData::needsName(db()));
    EXPECT_EQ(CompanyData::setName(db(), QStringLiteral("   "), 0), QStringLiteral("Nome Obrigatório!"));
    EXPECT_TRUE(CompanyData::needsName(db()));

    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"  Gestão Predial, Lda. ", "Gestão Predial, Lda."}, {"Outra Firma", "Gestão Predial, Lda."}};
    for (const auto& c : cases) {
        EXPECT_EQ(CompanyData::setName(db(), QString::fromUtf8(c.typed), 0), QString()) << c.typed;
        EXPECT_EQ(stored(), QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_FALSE(CompanyData::needsName(db()));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TLicenca")).toInt(), 1);

    // A database without its company row gets one with the name.
    db().exec(QStringLiteral("DELETE FROM TLicenca"));
    EXPECT_TRUE(CompanyData::needsName(db()));
    EXPECT_EQ(CompanyData::setName(db(), QStringLiteral("Nova, Lda."), 0), QString());
    EXPECT_EQ(stored(), QStringLiteral("Nova, Lda."));
}
