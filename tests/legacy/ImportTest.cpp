// Legacy pairs written into a new database: the rows, the data changes of
// the ladder steps above the pair's version, and the refusals.
#include "legacy/LegacyPairs.h"

#include "core/Session.h"
#include "core/db/Schema.h"
#include "legacy/Import.h"
#include "shell/Login.h"
#include "shell/PasswordHash.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::legacy;
using lumiro::legacy::ImportOptions;
using lumiro::legacy::ImportRefused;
using lumiro::legacy::importPair;

namespace {

const QDate kImportDay(2026, 12, 15);

ImportOptions options()
{
    ImportOptions o;
    o.importDay = kImportDay;
    return o;
}

// A pair at 2.3.3 with the old posting options (no automatic-account
// option), agenda tasks around the import day and two occurrences.
MemorySource pairAt233()
{
    MemorySource pair;
    pair.table(File::Main, QStringLiteral("TSetup"),
               {text("AppVer", 7), boolean("MovimentosBancariosCheque"), boolean("MovimentosBancarios"),
                text("DescricaoRecibos"), boolean("ActMovNConf")});
    pair.row({"2.3.3", "1", "0", std::nullopt, "0"});
    addUsers(pair, false);
    pair.table(File::Main, QStringLiteral("TAgenda"), {longInt("CodAgenda"), dateTime("Data"), text("Hora", 5)});
    pair.row({"1", "2026-12-14 00:00:00", "10:00"});
    pair.row({"2", "2026-12-15 00:00:00", "10:00"});
    pair.row({"3", "2027-01-10 00:00:00", "10:00"});
    pair.table(File::Main, QStringLiteral("TOcorrencia"), {longInt("idOcorrencia"), text("CodCondominio", 4), dateTime("Data_Conclusao")});
    pair.row({"1", "0001", "2020-05-06 00:00:00"});
    pair.row({"2", "0001", std::nullopt});
    pair.table(File::Accounts, QStringLiteral("TMovimentos"),
               {longInt("nid"), longInt("nidConta"), currency("Valor"), text("Aplicacao", 2)});
    pair.row({"7", "1", "-1234.5678", "RC"});
    return pair;
}

class LegacyImport : public test::EngineTest {
protected:
    QString textOf(const char* sql, const db::Params& params = {}) { return db().scalar(QString::fromLatin1(sql), params).toText(); }
    bool nullAt(const char* sql, const db::Params& params = {}) { return db().scalar(QString::fromLatin1(sql), params).isNull(); }
    std::int64_t num(const char* sql, const db::Params& params = {})
    {
        return db().scalar(QString::fromLatin1(sql), params).toInt();
    }
};

} // namespace

TEST_P(LegacyImport, PairAt270GetsTheChangesOfEveryLaterStep)
{
    MemorySource pair = pairAt270();
    const auto report = importPair(db(), pair, options());
    EXPECT_EQ(report.version.shown(), QStringLiteral("2.7.0"));
    EXPECT_EQ(report.steps.first(), QStringLiteral("2.7.1"));
    EXPECT_EQ(report.steps.last(), QStringLiteral("2.11.3"));

    // Receipts "L" and "S" exchanged, the others untouched.
    const char* form = "SELECT TipoDoc FROM TRecibo WHERE CodRecibo = ?";
    EXPECT_EQ(textOf(form, {1}), QStringLiteral("S"));
    EXPECT_EQ(textOf(form, {2}), QStringLiteral("L"));
    EXPECT_EQ(textOf(form, {3}), QStringLiteral("C"));
    EXPECT_TRUE(nullAt(form, {4}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TRecibo WHERE CodRecibo = 1")).toMoney(), Money::fromRaw(105000));

    // The identity document's type: a card with a number, none without, Null for a Null number.
    const char* kind = "SELECT TipoDoc FROM TPagador WHERE CodPagador = ?";
    EXPECT_EQ(num(kind, {1}), 1);
    EXPECT_FALSE(nullAt(kind, {2}));
    EXPECT_EQ(num(kind, {2}), 0);
    EXPECT_TRUE(nullAt(kind, {3}));

    // A payer whose e-mail is blank gets letters, not e-mail; the others keep theirs.
    const char* delivery = "SELECT LMMaisEmail, LMMaisCarta FROM TPagador WHERE CodPagador = ?";
    auto row = db().queryOne(QString::fromLatin1(delivery), {4});
    EXPECT_FALSE(row->boolean(u"LMMaisEmail"));
    EXPECT_TRUE(row->boolean(u"LMMaisCarta"));
    row = db().queryOne(QString::fromLatin1(delivery), {1});
    EXPECT_TRUE(row->boolean(u"LMMaisEmail"));
    EXPECT_FALSE(row->boolean(u"LMMaisCarta"));

    // Users: level 3 not on line, level 5 on line, all active; logging on.
    EXPECT_EQ(num("SELECT LumiroOnline FROM TUtilizador WHERE CodUtilizador = ?", {QStringLiteral("2")}), 0);
    EXPECT_EQ(num("SELECT LumiroOnline FROM TUtilizador WHERE CodUtilizador = ?", {QStringLiteral("1")}), 1);
    EXPECT_EQ(num("SELECT COUNT(*) FROM TUtilizador WHERE Ativo = 1"), 2);
    EXPECT_EQ(num("SELECT writeLogs FROM TSetup"), 1);
    EXPECT_EQ(textOf("SELECT AppVer FROM TSetup"), db::schema::appVersion());
    EXPECT_EQ(num("SELECT COUNT(*) FROM TSetup"), 1);
    // A column the pair lacks takes the schema's default; one it holds keeps its value.
    EXPECT_TRUE(report.defaulted.contains(QStringLiteral("TSetup.writeLogs")));
    EXPECT_EQ(num("SELECT RC FROM TSetup"), 1);
    // Languages are left as the pair has them: 2.7.0 has run already.
    EXPECT_EQ(textOf("SELECT Lingua FROM TUtilizador WHERE CodUtilizador = ?", {QStringLiteral("2")}), QStringLiteral("ES"));
}

TEST_P(LegacyImport, PlainLegacyPasswordsAreStoredHashedAndLogIn)
{
    MemorySource pair = pairAt270();
    importPair(db(), pair, options());
    const QString stored = textOf("SELECT Senha FROM TUtilizador WHERE CodUtilizador = ?", {QStringLiteral("2")});
    EXPECT_TRUE(shell::password::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("abc")));
    EXPECT_EQ(shell::Login::authenticate(session(), QStringLiteral("2"), QStringLiteral("abc")).outcome,
              shell::Login::Outcome::Ok);
    EXPECT_EQ(shell::Login::authenticate(session(), QStringLiteral("1"), QStringLiteral("errada")).outcome,
              shell::Login::Outcome::WrongPassword);
}

TEST_P(LegacyImport, PairAt233TurnsTheOldPostingOptionsIntoFlagsAndConcludesPastTasks)
{
    MemorySource pair = pairAt233();
    const auto report = importPair(db(), pair, options());
    EXPECT_EQ(report.steps.first(), QStringLiteral("2.4.0"));

    const auto flags = db().queryOne(QStringLiteral("SELECT * FROM TSetup"));
    EXPECT_TRUE(flags->boolean(u"RC"));
    for (const char16_t* off : {u"RT", u"RM", u"DC", u"DT", u"DM", u"RN", u"RDD", u"RO", u"DN", u"DDD", u"DO"})
        EXPECT_FALSE(flags->boolean(off)) << QString::fromUtf16(off).toStdString();
    // The old options are read by the step, not reported as unknown.
    for (const QString& c : report.notImported)
        EXPECT_FALSE(c.startsWith(QStringLiteral("TSetup."))) << c.toStdString();
    // 2.5.0 fills the documents' footer.
    EXPECT_EQ(textOf("SELECT RodapeDocumentos FROM TSetup"), QString::fromUtf8("Administração ao cuidado de"));

    // Tasks dated before the import day are concluded; the day's and later ones not.
    const char* done = "SELECT TarefaConcluida FROM TAgenda WHERE CodAgenda = ?";
    EXPECT_EQ(num(done, {1}), 1);
    EXPECT_EQ(num(done, {2}), 0);
    EXPECT_EQ(num(done, {3}), 0);
    // A concluded occurrence is posted on its conclusion date.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DataLancamento FROM TOcorrencia WHERE idOcorrencia = 1")).toDate(),
              QDate(2020, 5, 6));
    EXPECT_TRUE(nullAt("SELECT DataLancamento FROM TOcorrencia WHERE idOcorrencia = 2"));

    // Every bank movement counts as entered in the bank windows; its amount exact.
    const auto movement = db().queryOne(QStringLiteral("SELECT Aplicacao, Valor FROM contas.TMovimentos WHERE nid = 7"));
    EXPECT_EQ(movement->text(u"Aplicacao"), QStringLiteral("MR"));
    EXPECT_EQ(movement->money(u"Valor"), Money::fromRaw(-12345678));

    // Rights of the steps: postings and backups without rights, the accounts
    // listing with all four, for both users; 2.7.0 sets the language.
    EXPECT_EQ(num("SELECT COUNT(*) FROM TAcessos WHERE Menu = ? AND Consultar = 0", {QStringLiteral("Lancamentos")}), 2);
    EXPECT_EQ(num("SELECT COUNT(*) FROM TAcessos WHERE Menu = ? AND Eliminar = 1", {QStringLiteral("Listagem Contas")}), 2);
    EXPECT_EQ(num("SELECT COUNT(*) FROM TAcessos WHERE Menu = ? AND Consultar = 1", {QStringLiteral("Equipamentos")}), 2);
    EXPECT_EQ(num("SELECT COUNT(*) FROM TUtilizador WHERE Lingua = ?", {QStringLiteral("PT")}), 2);
    // A new auto-numbered row follows the imported keys.
    db::Transaction tx(db());
    EXPECT_GT(db().insert(QStringLiteral("INSERT INTO TAgenda (Hora) VALUES (?)"), {QStringLiteral("09:00")},
                          QStringLiteral("CodAgenda")),
              3);
}

TEST_P(LegacyImport, ATextLongerThanItsColumnIsRefusedNamingTableKeyAndColumnAndNothingIsWritten)
{
    MemorySource pair;
    pair.table(File::Main, QStringLiteral("TSetup"), {text("AppVer", 7)});
    pair.row({"2.11.3"});
    pair.table(File::Main, QStringLiteral("TPagador"), {longInt("CodPagador"), text("Nome", 255), text("Fax", 20)});
    pair.row({"6", "Curto", "1"});
    const QByteArray longName(51, 'x');
    pair.row(lumiro::legacy::RawRow{QByteArray("7"), longName, QByteArray()});
    try {
        importPair(db(), pair, options());
        FAIL() << "the long name was imported";
    } catch (const ImportRefused& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("TPagador"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("CodPagador = 7"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("coluna Nome"))) << e.message().toStdString();
    }
    EXPECT_EQ(num("SELECT COUNT(*) FROM TPagador"), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM TUtilizador WHERE Nome = ?", {QStringLiteral("Quelbar")}), 1);
}

TEST_P(LegacyImport, UnknownColumnsAndTablesAreReportedNotImported)
{
    MemorySource pair;
    pair.table(File::Main, QStringLiteral("TSetup"), {text("AppVer", 7)});
    pair.row({"2.11.3"});
    pair.table(File::Main, QStringLiteral("TPagador"), {longInt("CodPagador"), text("Nome"), text("Fax", 20)});
    pair.row({"6", "Curto", "21 000"});
    pair.table(File::Main, QStringLiteral("TRascunho"), {longInt("Id")});
    pair.row({"1"});
    pair.table(File::Main, QStringLiteral("MSysObjects"), {longInt("Id")});
    const auto report = importPair(db(), pair, options());
    EXPECT_TRUE(report.notImported.contains(QStringLiteral("TPagador.Fax")));
    EXPECT_TRUE(report.notImported.contains(QStringLiteral("TRascunho (Lumiro.mdb)")));
    EXPECT_FALSE(report.notImported.join(QLatin1Char(' ')).contains(QStringLiteral("MSys")));
    EXPECT_TRUE(report.steps.isEmpty());
    EXPECT_EQ(textOf("SELECT Nome FROM TPagador WHERE CodPagador = 6"), QStringLiteral("Curto"));
    // Tables the pair lacks keep the new database's rows.
    EXPECT_EQ(num("SELECT COUNT(*) FROM TBancos"), 74);
}

TEST_P(LegacyImport, APairWithoutVersionGetsTheInitialValuesAndBuildersBecomeContacts)
{
    MemorySource pair;
    pair.table(File::Main, QStringLiteral("TSetup"), {text("Moeda", 20), boolean("MovimentosBancarios"), boolean("LAutConta")});
    pair.row({"Euros", "1", "1"});
    addUsers(pair, false);
    pair.table(File::Main, QStringLiteral("TConstrutor"), {longInt("CodConstrutor"), text("Nome"), text("Telefones", 150)});
    pair.row({"1", "Obras Lda", "21 1"});
    pair.row({"2", "Obras Lda", "21 2"});
    pair.table(File::Main, QStringLiteral("TPagador"),
               {longInt("CodPagador"), text("Nome"), text("Telefones", 150), text("NContribuinte", 20)});
    pair.row({"1", "P", "21 123 '4", "0"});
    pair.row({"2", "Q", std::nullopt, "12_3"});
    pair.table(File::Accounts, QStringLiteral("TConta"), {longInt("CodConta"), text("Banco", 30), longInt("CodTipoConta")});
    pair.row({"1", "CGD", "1"});
    const auto report = importPair(db(), pair, options());
    EXPECT_EQ(report.steps, lumiro::legacy::ladder());

    EXPECT_EQ(num("SELECT COUNT(*) FROM TConstrutor"), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM TContacto WHERE Nome = ?", {QStringLiteral("Obras Lda")}), 1);
    EXPECT_EQ(num("SELECT c.CodTipo - t.CodTipo FROM TContacto c, TTipo t WHERE t.Descricao = ?",
                     {QStringLiteral("Construtor")}),
              0);
    EXPECT_EQ(num("SELECT CodTipoConta FROM contas.TConta"), 4);
    EXPECT_EQ(num("SELECT COUNT(*) FROM contas.TTipoConta"), 4);
    EXPECT_EQ(textOf("SELECT Referencia FROM TPagador WHERE CodPagador = 1"), QStringLiteral("1"));
    // Phone numbers without blanks; tax numbers without placeholders, "0" none.
    EXPECT_EQ(textOf("SELECT Telefones FROM TPagador WHERE CodPagador = 1"), QStringLiteral("21123`4"));
    EXPECT_EQ(textOf("SELECT NContribuinte FROM TPagador WHERE CodPagador = 1"), QString());
    EXPECT_EQ(textOf("SELECT NContribuinte FROM TPagador WHERE CodPagador = 2"), QStringLiteral("123"));
    // 2.3.1 copied the bank-movement option into the cheque option before 2.4.0 read them.
    const auto flags = db().queryOne(QStringLiteral("SELECT RC, RT, DC FROM TSetup"));
    EXPECT_TRUE(flags->boolean(u"RC"));
    EXPECT_TRUE(flags->boolean(u"RT"));
    EXPECT_TRUE(flags->boolean(u"DC"));
    EXPECT_EQ(textOf("SELECT FormaTratamento FROM TPagador WHERE CodPagador = 1"), QString::fromUtf8("Sr/Srª"));
    EXPECT_EQ(num("SELECT COUNT(*) FROM TFormasTratamento"), 11);
}

TEST_P(LegacyImport, PairAt240CleansOnlyTheEmptyZonesOfBudgetsWithAValue)
{
    MemorySource pair;
    pair.table(File::Main, QStringLiteral("TSetup"), {text("AppVer", 7)});
    pair.row({"2.4.0"});
    addUsers(pair, false);
    pair.table(File::Main, QStringLiteral("TOrcamento"),
               {longInt("CodOrcamento"), text("CodCondominio", 4), currency("ValProp"), currency("ValEquit"),
                currency("ValFRProp"), currency("ValFREquit")});
    pair.row({"1", "0001", "100.0000", "0.0000", "0.0000", "0.0000"});
    pair.row({"2", "0001", "100.0000", std::nullopt, "0.0000", "0.0000"}); // a Null value: none
    pair.row({"3", "0001", "0.0000", "0.0000", "0.0000", "0.0000"});
    pair.table(File::Main, QStringLiteral("TOrcZona"),
               {longInt("CodOrcZona"), longInt("CodOrcamento"), currency("ValorFR"), text("PagamentoFR", 1),
                text("ReparticaoFR", 1)});
    pair.row({"1", "1", "0.0000", std::nullopt, std::nullopt}); // deleted
    pair.row({"2", "1", "0.0000", "M", std::nullopt});
    pair.row({"3", "1", "5.0000", std::nullopt, std::nullopt});
    pair.row({"4", "2", "0.0000", std::nullopt, std::nullopt});
    pair.row({"5", "3", "0.0000", std::nullopt, std::nullopt});
    pair.table(File::Main, QStringLiteral("TRubrica"), {longInt("CodRubrica"), text("Nome")});
    pair.row({"1", "Limpeza"});
    importPair(db(), pair, options());

    EXPECT_EQ(num("SELECT COUNT(*) FROM TOrcZona WHERE CodOrcZona = 1"), 0);
    EXPECT_EQ(num("SELECT COUNT(*) FROM TOrcZona"), 4);
    // Every budget counts as launched, every heading as revenue and expense.
    EXPECT_EQ(num("SELECT COUNT(*) FROM TOrcamento WHERE ValLancado = 1"), 3);
    EXPECT_EQ(num("SELECT COUNT(*) FROM TRubrica WHERE RECEITA = 1 AND DESPESA = 1"), 1);
    // The second step's form of address is added once to the pair's forms.
    EXPECT_EQ(num("SELECT COUNT(*) FROM TFormasTratamento WHERE Descricao = ?", {QString::fromUtf8("Sr/Srª")}), 1);
}

// The steps that rewrite a text column row by row (phones, e-mails, tax
// numbers) write the rows they change a batch at a time: every changed row
// of every batch, none of the others.
TEST_P(LegacyImport, TextRewritesReachEveryRowOfEveryBatch)
{
    MemorySource pair;
    pair.table(File::Main, QStringLiteral("TSetup"), {text("AppVer", 7)});
    pair.row({"2.6.0"});
    addUsers(pair, false);
    pair.table(File::Main, QStringLiteral("TPagador"),
               {longInt("CodPagador"), text("Nome"), text("Telefones", 150), text("Email", 100), text("NContribuinte", 20)});
    const int payers = 701;
    for (int n = 1; n <= payers; ++n) {
        const QByteArray code = QByteArray::number(n);
        // Every seventh row is already as the steps leave it.
        const bool clean = n % 7 == 0;
        pair.row(lumiro::legacy::RawRow{code, "P" + code, clean ? "21" + code : "21 " + code + " 'b",
                                        clean ? code + "@x.pt" : " " + code + "@x.pt\t",
                                        clean ? "5" + code : code + "_" + code});
    }
    pair.row({"702", "Sem dados", std::nullopt, std::nullopt, "0"});

    test::WatchedDatabase watched(folder().open());
    QStringList updates;
    watched.listen([&](const QString& sql) {
        if (sql.startsWith(QStringLiteral("UPDATE TPagador SET Telefones")))
            updates << sql;
    });
    importPair(watched, pair, options());
    // 601 rows changed: two full batches and one of a row.
    EXPECT_EQ(updates.size(), 3);

    for (int n = 1; n <= payers; ++n) {
        const QString code = QString::number(n);
        const bool clean = n % 7 == 0;
        const auto row = db().queryOne(QStringLiteral("SELECT Telefones, Email, NContribuinte FROM TPagador WHERE CodPagador = ?"), {n});
        ASSERT_TRUE(row) << n;
        EXPECT_EQ(row->text(u"Telefones"), QStringLiteral("21") + code + (clean ? QString() : QStringLiteral("`b"))) << n;
        EXPECT_EQ(row->text(u"Email"), code + QStringLiteral("@x.pt")) << n;
        EXPECT_EQ(row->text(u"NContribuinte"), clean ? QStringLiteral("5") + code : code + code) << n;
    }
    EXPECT_TRUE(nullAt("SELECT Telefones FROM TPagador WHERE CodPagador = 702"));
    EXPECT_TRUE(nullAt("SELECT Email FROM TPagador WHERE CodPagador = 702"));
    EXPECT_EQ(textOf("SELECT NContribuinte FROM TPagador WHERE CodPagador = 702"), QString());
}

LUMIRO_BOTH_ENGINES(LegacyImport);
