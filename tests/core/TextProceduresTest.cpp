/*
 * Checks the text helpers in textos and formats: blank tests, padding, formatting of sizes, dates
 * and money, two styles of salutation, email validation, and two helpers that read the database.
 * The database tests insert their own users, receipts, proxies and payers, then build a record's
 * created and changed lines and a payer's addressee block from those rows.
 */
#include "core/Formats.h"
#include "core/TextProcedures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lumiro;
using namespace lumiro::textos;

TEST(TextProcedures, BlanksAndPadding)
{
    EXPECT_TRUE(textoVazio(QStringLiteral("   ")));
    EXPECT_FALSE(textoVazio(QStringLiteral(" a ")));
    EXPECT_EQ(retiraEspacos(QStringLiteral(" 1 2 ")), QStringLiteral("12"));
    // A text of blanks only becomes 0 once the blanks are removed.
    EXPECT_EQ(retiraEspacos(QStringLiteral("   ")), QStringLiteral("0"));

    struct Case { const char* text; int width; int side; const char* expected; };
    // Side 1 pads on the right, side 2 on the left.
    const Case cases[] = {
        {"ABC", 5, 1, "ABC  "},
        {"ABC", 5, 2, "  ABC"},
        // A text as long as the width, or longer, comes back as it is.
        {"ABC", 3, 1, "ABC"},
        {"Banco Comercial", 11, 1, "Banco Comercial"},
        {" Banco Comercial ", 11, 2, " Banco Comercial "},
        // The blanks are counted on the trimmed text.
        {" AB", 4, 1, " AB  "},
        {"", 3, 1, "   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preencheEspacos(QString::fromUtf8(c.text), c.width, c.side), QString::fromUtf8(c.expected)) << c.text;
}

TEST(TextProcedures, SizesAndMasks)
{
    struct Case { std::int64_t bytes; const char* text; };
    // Up to 1024 of a unit the size stays in that unit; above it the size is divided by 1024 and
    // shown with at most two decimals, trailing zeros dropped: 1536 is 1,5 Kb, 1234567 / 1048576 ≈
    // 1,177 is 1,18 Mb, 1025 rounds to 1 Kb, and the largest value ends at Gb.
    const Case cases[] = {
        {0, "0 bytes"},          {1024, "1024 bytes"},     {1536, "1,5 Kb"},
        {1025, "1 Kb"},          {1048576, "1024 Kb"},     {1048577, "1 Mb"},
        {3221225472LL, "3 Gb"},  {1234567, "1,18 Mb"},     {2621440, "2,5 Mb"},
        // No size is negative: an unknown one (-1) shows as none.
        {-1, "0 bytes"},         {std::numeric_limits<std::int64_t>::min(), "0 bytes"},
        {std::numeric_limits<std::int64_t>::max(), "8589934592 Gb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formats::tamanhoTexto(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    // An invalid date gives the empty mask; a valid one is shown as dd-MM-yyyy.
    EXPECT_EQ(formats::dataMascara(QDate()), QStringLiteral("__-__-____"));
    EXPECT_EQ(formats::dataMascara(QDate(2024, 3, 5)), QStringLiteral("05-03-2024"));
    // formataValor puts a blank before the amount and a comma before two decimals; a text with a
    // dot decimal is read as a number, and a blank text as zero.
    EXPECT_EQ(formats::formataValor(Money::fromCents(1250)), QStringLiteral(" 12,50"));
    EXPECT_EQ(formats::formataValor(QStringLiteral("1234.5")), QStringLiteral(" 1234,50"));
    EXPECT_EQ(formats::formataValor(QStringLiteral("  ")), QStringLiteral(" 0,00"));
}

TEST(TextProcedures, Salutations)
{
    struct Case { const char* form; const char* salutation; };
    // Forms are matched as written, so one not listed, such as Sra., gives no salutation; Sr.
    // keeps a trailing blank.
    const Case cases[] = {
        {"Dr.", "Exmº. Sr. Dr."},   {"Eng.", "Exmº. Sr. Eng."}, {"Drª.", "Exm. Srª. Drª."},
        {"Profª.", "Exm. Srª. Profª."}, {"Sr.", "Exmº. Sr. "},  {"Srª.", "Exmª. Sr. D."},
        {"Sr(a).", "Exmª. Sr. D."}, {"Sr/Srª", "Exm(ª). Sr(ª)."}, {"Sra.", ""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saudacao(QString::fromUtf8(c.form)), QString::fromUtf8(c.salutation)) << c.form;
}

// The collection letters' address file words its salutations apart.
TEST(TextProcedures, CollectionFileSalutations)
{
    struct Case { const char* form; const char* salutation; };
    // Unlike saudacao, feminine titles here take Exmª. Srª.; matching is exact, so the lowercase
    // dr. and Dr. with a trailing blank get nothing.
    const Case cases[] = {
        {"Arq.", "Exmº. Sr. Arq."},     {"Dr.", "Exmº. Sr. Dr."},       {"Eng.", "Exmº. Sr. Eng."},
        {"Prof.", "Exmº. Sr. Prof."},   {"Arqª.", "Exmª. Srª. Arqª."},  {"Drª.", "Exmª. Srª. Drª."},
        {"Engª.", "Exmª. Srª. Engª."},  {"Profª.", "Exmª. Srª. Profª."}, {"Sr.", "Exmº. Sr."},
        {"Srª.", "Exmª. Srª. D."},      {"Sr(a).", "Exmª. Srª. D."},    {"Sr/Srª", "Exmº(ª). Sr.(ª)"},
        {"Cap.", ""},                   {"dr.", ""},                    {"Dr. ", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saudacaoCobranca(QString::fromUtf8(c.form)), QString::fromUtf8(c.salutation)) << c.form;
}

TEST(TextProcedures, EmailAddresses)
{
    struct Case { const char* address; bool valid; };
    // The cases show that the local part may hold letters, digits, dots, underscores and hyphens,
    // but cannot start or end with a dot or repeat one; the domain needs a dotted ending, and
    // .info is refused while .pt and .com pass.
    const Case cases[] = {
        {"joao.silva_1-a@exemplo.pt", true}, {"A.B@mail.com", true},
        {"joao@exemplo", false},             {"joao@exemplo.info", false},
        {".joao@exemplo.pt", false},         {"joao.@exemplo.pt", false},
        {"jo..ao@exemplo.pt", false},        {"joao@exemplo..pt", false},
        {"joao@a@exemplo.pt", false},        {"@exemplo.pt", false},
        {"joão@exemplo.pt", false},          {"jo ao@exemplo.pt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(emailValido(QString::fromUtf8(c.address)), c.valid) << c.address;
}

class TextProceduresDb : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(TextProceduresDb);

TEST_P(TextProceduresDb, CreatedAndChangedLines)
{
    // User AB supplies the name printed in the record lines.
    db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('AB', 'Ana Braga')"));
    db().exec(QStringLiteral("INSERT INTO TRecibo (NRecibo, CodCondominio, CriadoPor, CriadoEm, AlteradoPor, AlteradoEm) "
                             "VALUES (1, '0001', 'AB', ?, 'ZZ', ?)"),
              {QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QDateTime(QDate(2024, 3, 6), QTime(9, 0))});
    // Receipt 2 names its creator but has no creation time.
    db().exec(QStringLiteral("INSERT INTO TRecibo (NRecibo, CodCondominio, CriadoPor) VALUES (2, '0001', 'AB')"));
    const auto first = db().queryOne(QStringLiteral("SELECT * FROM TRecibo WHERE NRecibo = 1"));
    // Each line joins a time from the row with the name that TUtilizador holds for the row's user
    // code.
    const RegistoTexts t = textoRegisto(db(), *first);
    EXPECT_EQ(t.criado, QStringLiteral("Registo em 05-03-2024 14:07 por Ana Braga."));
    EXPECT_FALSE(t.alterado.has_value()); // user ZZ does not exist
    const RegistoTexts none = textoRegisto(db(), *db().queryOne(QStringLiteral("SELECT * FROM TRecibo WHERE NRecibo = 2")));
    // Without CriadoEm there is no creation line, even though CriadoPor names a known user.
    EXPECT_FALSE(none.criado.has_value());
    db().exec(QStringLiteral("UPDATE TRecibo SET AlteradoPor = 'AB' WHERE NRecibo = 1"));
    EXPECT_EQ(textoRegisto(db(), *db().queryOne(QStringLiteral("SELECT * FROM TRecibo WHERE NRecibo = 1"))).alterado,
              QStringLiteral("Última alteração em 06-03-2024 09:00 por Ana Braga."));
}

TEST_P(TextProceduresDb, AddresseeOfAPayer)
{
    const auto proxyWithAddress = db().insert(
        QStringLiteral("INSERT INTO TProcurador (Nome, Morada, Email) VALUES ('Gestora Lda', 'Rua A, 1', 'g@x.pt')"), {},
        QStringLiteral("CodProcurador"));
    const auto proxyWithout = db().insert(QStringLiteral("INSERT INTO TProcurador (Nome, Email) VALUES ('Sem Morada', 's@x.pt')"),
                                          {}, QStringLiteral("CodProcurador"));
    auto payer = [&](const char* name, const db::Value& forma, const db::Value& morada, const db::Value& fact,
                     const db::Value& proxy) {
        return db().insert(QStringLiteral("INSERT INTO TPagador (Nome, FormaTratamento, Morada, MoradaFact, Email, CodProcurador) "
                                          "VALUES (?, ?, ?, ?, 'p@x.pt', ?)"),
                           {QString::fromUtf8(name), forma, morada, fact, proxy}, QStringLiteral("CodPagador"));
    };
    // This payer's billing address is empty and its proxy code is 0, so the plain Morada is used
    // and no proxy applies.
    const auto plain = payer("Rui", nullptr, QStringLiteral("Rua B"), QStringLiteral(""), 0);
    const auto billed = payer("Eva", QStringLiteral("Drª."), QStringLiteral("Rua C"), QStringLiteral("Apartado 9"), nullptr);
    const auto proxied = payer("Ivo", QStringLiteral("Sr."), QStringLiteral("Rua D"), nullptr, proxyWithAddress);
    const auto orphan = payer("Ana", nullptr, QStringLiteral("Rua E"), nullptr, proxyWithout);

    // With the last argument true, the email is appended after a $; with false it is left out.
    auto d = preencheDestinatario(db(), plain, true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->nome, QStringLiteral("Rui"));
    EXPECT_EQ(d->morada, QStringLiteral("Rua B$p@x.pt"));
    // A non-empty MoradaFact replaces Morada, and the form of address is put before the name.
    d = preencheDestinatario(db(), billed, false);
    EXPECT_EQ(d->nome, QStringLiteral("Drª. Eva"));
    EXPECT_EQ(d->morada, QStringLiteral("Apartado 9"));
    // With a proxy, the block names it after Ao c. de and uses the proxy's address and email
    // instead of the payer's.
    d = preencheDestinatario(db(), proxied, true);
    EXPECT_EQ(d->morada, QStringLiteral("Ao c. de Gestora Lda\nRua A, 1$g@x.pt"));
    // A proxy without an address leaves the block empty, even though the payer has one.
    d = preencheDestinatario(db(), orphan, false);
    EXPECT_EQ(d->morada, QString());
    // An unknown payer gives no addressee at all.
    EXPECT_FALSE(preencheDestinatario(db(), 999999, true).has_value());

    const QString longName(60, QLatin1Char('x'));
    const auto longPayer = payer("", QStringLiteral("Eng."), nullptr, nullptr, nullptr);
    db().exec(QStringLiteral("UPDATE TPagador SET Nome = ? WHERE CodPagador = ?"), {longName, longPayer});
    // The name, with its Eng. prefix, is cut to 50 characters.
    EXPECT_EQ(preencheDestinatario(db(), longPayer, false)->nome.size(), 50);

    // formasTratamento lists the 11 seeded forms in ID order, starting with Arq.
    EXPECT_EQ(formasTratamento(db()).first(), QStringLiteral("Arq."));
    EXPECT_EQ(formasTratamento(db()).size(), 11);
}
