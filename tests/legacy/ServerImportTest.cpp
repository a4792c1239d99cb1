// A firm's data written into an empty server database: a legacy pair and an
// embedded data folder arrive row for row as their source holds them, the
// next documents and records follow on from them, and a database that holds
// the program's tables is refused unchanged.
#include "legacy/LegacyPairs.h"

#include "banking/FormaPagamento.h"
#include "core/DataFolderLock.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/Schema.h"
#include "entities/Payers.h"
#include "legacy/FolderImport.h"
#include "legacy/ServerImport.h"
#include "processing/ProcessingFixtures.h"
#include "receivables/ReceiptSave.h"
#include "receivables/ReceivablesFixtures.h"
#include "shell/Login.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/Workers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::legacy;
using lumiro::legacy::ImportRefused;
namespace schema = lumiro::db::schema;

namespace {

// A stored value as text, read by its column's type, so that both engines
// give the same text for the same value.
QString cell(const db::Value& v, schema::Type type)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (type) {
    case schema::Type::Date:
        return v.toDate().toString(Qt::ISODate);
    case schema::Type::DateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    case schema::Type::Integer:
    case schema::Type::Money:
    case schema::Type::Boolean:
    case schema::Type::AutoNumber:
        return QString::number(v.toInt());
    case schema::Type::Real:
        return QString::number(v.toReal(), 'g', 17);
    case schema::Type::Blob:
        return QString::fromLatin1(v.toBlob().toHex());
    case schema::Type::Text:
    case schema::Type::Memo:
        break;
    }
    return v.toText();
}

// Every row of a table, each as the text of its columns, sorted (the two
// engines may order text keys apart); `without` leaves columns out.
QStringList rowsOf(db::Database& db, const schema::Table& t, const QStringList& without = {})
{
    QStringList columns;
    std::vector<schema::Type> types;
    for (const schema::Column& c : t.columns)
        if (!without.contains(QStringLiteral("%1.%2").arg(t.name, c.name))) {
            columns << schema::sqlName(c.name);
            types.push_back(c.type);
        }
    QStringList rows;
    db.forEach(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), t.qualifiedName()), {},
               [&](const db::Row& r) {
                   QStringList cells;
                   for (int i = 0; i < r.size(); ++i)
                       cells << cell(r.at(i), types[std::size_t(i)]);
                   rows << cells.join(QLatin1Char('|'));
                   return true;
               });
    rows.sort();
    return rows;
}

// Every table of the program row for row, the change marks aside (what the
// start-up checks still have to read, not the firm's data).
void expectSameRows(db::Database& source, db::Database& server, const QStringList& without = {})
{
    for (const schema::Table& t : schema::tables()) {
        if (t.name == schema::changeMarkTable)
            continue;
        const QStringList expected = rowsOf(source, t, without);
        const QStringList got = rowsOf(server, t, without);
        EXPECT_EQ(got.size(), expected.size()) << t.qualifiedName().toStdString();
        if (got != expected)
            ADD_FAILURE() << t.qualifiedName().toStdString() << ": the rows differ";
    }
}

// The tables of a server database, by schema and name, and the rows each
// holds: what a refused import must leave as it was.
QStringList serverContents(const InstallSettings& settings)
{
    auto db = db::connectServer(settings);
    QStringList out;
    for (const db::Row& r :
         db->query(QStringLiteral("SELECT table_schema, table_name FROM information_schema.tables "
                                  "WHERE table_schema IN ('public', 'contas') ORDER BY 1, 2"))) {
        const QString name = r.at(0).toText() + QLatin1Char('.') + r.at(1).toText();
        out << name + QLatin1Char(' ') + QString::number(db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name)).toInt());
    }
    if (db->scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'contas'")).toInt() > 0)
        out << QStringLiteral("schema contas");
    return out;
}

// The test firm: condominium C1 of three fractions billing its budget of
// 2025 every month, with its counters; January billed (processings and
// notices numbered), fraction A's notice paid by transfer into C1's account
// (a receipt and its movement in the accounts file); user U1 at work.
class Firm {
public:
    explicit Firm(Session& s) : session_(s)
    {
        db::Database& db = s.db();
        test::userAtWork(db, s, QStringLiteral("U1"), QStringLiteral("Ana"),
                         {QStringLiteral("Processamento"), QStringLiteral("Recebimentos"), QStringLiteral("Recibo"),
                          QStringLiteral("Pagador")});
        SetupRow::write(db, {{QStringLiteral("RT"), true}});
        test::processing::simpleCondominium(db, QStringLiteral("C1"), 3);
        conta_ = test::bankAccount(db, QStringLiteral("BPI"), QStringLiteral("111"));
        test::linkAccount(db, QStringLiteral("C1"), conta_, true);
        bill(s, 1);
        pay(s, 1);
    }
    // The firm's payer added last and deleted: the folder's engine never
    // gives its key again.
    void deletePayer()
    {
        const std::int64_t gone = test::addPayer(session_.db(), QStringLiteral("Saiu"));
        session_.db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {gone});
    }
    std::int64_t account() const { return conta_; }

    // A month of 2025 billed by the periodic run.
    static void bill(Session& s, int month)
    {
        processing::RunRequest request;
        request.mode = processing::RunMode::Batch;
        request.lote.push_back({QStringLiteral("C1"), QString(), true});
        request.mes = month;
        request.ano = 2025;
        processing::InsuranceStep noInsurance;
        processing::PeriodicRun run(s, noInsurance);
        EXPECT_EQ(run.run(request, [](const processing::RunQuestion&) { return true; }).outcome,
                  processing::RunOutcome::Done);
    }
    // The newest notice of fraction A (the month's) paid in full by
    // transfer on the month's 10th: the receipt's key and number and its
    // movement's key.
    QString pay(Session& s, int month) const
    {
        const auto notice = s.db().queryOne(
            QStringLiteral("SELECT CodAviso, CodPagador, Valor FROM TAviso WHERE CodAviso = (SELECT MAX(CodAviso) FROM "
                           "TAviso WHERE CodCondominio = ? AND CodFraccao = ?)"),
            {QStringLiteral("C1"), QStringLiteral("   A")});
        if (!notice) {
            ADD_FAILURE() << "no notice of month " << month;
            return {};
        }
        receivables::PedidoRecibo p;
        p.modo = receivables::ModoRecebimento::PorFraccao;
        p.condominio = QStringLiteral("C1");
        p.fraccao = QStringLiteral("   A");
        p.codPagador = notice->integer(u"CodPagador");
        p.nomePagador = QStringLiteral("Proprietário C1 0");
        p.data = QDate(2025, month, 10);
        p.pagamento.forma = banking::forma::Transferencia;
        p.pagamento.nDocumento = QStringLiteral("TR-%1").arg(month);
        p.codConta = conta_;
        p.dataMovimento = p.data;
        p.avisos = {{notice->integer(u"CodAviso"), QStringLiteral("C1"), notice->money(u"Valor")}};
        const receivables::ResultadoRecibo r = receivables::ReceiptSave::grava(s, p);
        EXPECT_FALSE(r.recusa);
        if (r.recibos.empty())
            return {};
        const std::int64_t receipt = r.recibos.front().codRecibo;
        const std::int64_t movement =
            s.db()
                .scalar(QStringLiteral("SELECT NIDMovimento FROM contas.TMovimentosDocumentos WHERE NidDocumento = ? AND "
                                       "TipoDoc = 'R'"),
                        {receipt})
                .toInt();
        return QStringLiteral("receipt %1 number %2 movement %3").arg(receipt).arg(r.recibos.front().nRecibo).arg(movement);
    }

    // What the firm does next on a database that holds it: a new payer
    // through its record, February billed, February's notice of fraction A
    // paid. The keys and numbers each took, for comparing one database
    // with another.
    QStringList goOn(Session& s) const
    {
        QStringList out;
        entities::PayerForm payer = entities::PayerRecord::blank();
        payer.nome = QStringLiteral("Pagador Novo");
        const records::Result saved = entities::PayerRecord::save(s, records::Mode::Insert, payer);
        EXPECT_TRUE(saved.isDone()) << saved.refusal.textId;
        out << QStringLiteral("payer ") + saved.key;
        const std::int64_t before = s.db().scalar(QStringLiteral("SELECT MAX(CodAviso) FROM TAviso")).toInt();
        bill(s, 2);
        s.db().forEach(QStringLiteral("SELECT CodAviso, NAviso, CodProc FROM TAviso WHERE CodAviso > ? ORDER BY CodAviso"),
                       {before},
                       [&](const db::Row& r) {
                           out << QStringLiteral("notice %1 number %2 processing %3")
                                      .arg(r.integer(u"CodAviso"))
                                      .arg(r.integer(u"NAviso"))
                                      .arg(r.integer(u"CodProc"));
                           return true;
                       });
        out << pay(s, 2);
        return out;
    }

private:
    Session& session_;
    std::int64_t conta_ = 0;
};

// A session of user U1 on the databases of `settings`.
std::unique_ptr<Session> sessionOn(const InstallSettings& settings)
{
    auto s = std::make_unique<Session>();
    s->install = settings;
    s->database = db::openDatabases(settings);
    s->userCode = QStringLiteral("U1");
    s->userName = QStringLiteral("Ana");
    s->userLevel = 5;
    return s;
}

// The firm's folder closed and keyed with a password of its own, as an
// installation that set one leaves it: not the server login's.
InstallSettings keyedApart(test::TestSession& home)
{
    home.session().database.reset();
    InstallSettings own = home.folder().settings();
    own.oldDatabasePassword = own.databasePassword;
    own.databasePassword = QStringLiteral("chave da pasta");
    db::openDatabases(own).reset(); // re-keys both files
    return own;
}

class ServerImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::postgresAvailable())
            GTEST_SKIP() << "no test server configured";
        test::ensureApplication();
        server_ = std::make_unique<test::TestDataFolder>(db::Backend::Postgres, test::ServerStart::Empty);
    }
    const InstallSettings& server() const { return server_->settings(); }

    std::unique_ptr<test::TestDataFolder> server_;
};

} // namespace

// The in-memory pair onto the server and into a new folder: the same rows,
// the same report; its users log in on the server.
TEST_F(ServerImport, ALegacyPairArrivesOnTheServerAsInANewFolder)
{
    test::TestDataFolder folder;
    InstallSettings target = folder.settings();
    target.dataFolder = QDir(folder.path()).filePath(QStringLiteral("importada"));
    MemorySource pair = pairAt270();
    const auto onServer = lumiro::legacy::importPairOntoServer(pair, server());
    MemorySource again = pairAt270();
    const auto inFolder = lumiro::legacy::importIntoNewFolder(again, target);

    EXPECT_EQ(onServer.steps, inFolder.steps);
    EXPECT_EQ(onServer.defaulted, inFolder.defaulted);
    EXPECT_EQ(onServer.notImported, inFolder.notImported);
    ASSERT_EQ(onServer.rows.size(), inFolder.rows.size());
    for (std::size_t i = 0; i < onServer.rows.size(); ++i)
        EXPECT_EQ(onServer.rows[i].rows, inFolder.rows[i].rows) << onServer.rows[i].table.toStdString();

    Session session;
    session.install = server();
    session.database = db::openDatabases(server());
    auto local = db::openDatabases(target);
    // A password is stored as a hash of its own salt: compared by logging in.
    expectSameRows(*local, session.db(), {QStringLiteral("TUtilizador.Senha")});
    EXPECT_EQ(shell::Login::authenticate(session, QStringLiteral("1"), QStringLiteral("segredo")).outcome,
              shell::Login::Outcome::Ok);
}

// The test firm as a legacy pair of the last version: every row arrives as
// the firm holds it, and the firm goes on on the server as it would have
// gone on at home.
TEST_F(ServerImport, TheTestFirmAsALegacyPairArrivesWholeAndItsNextDocumentsFollowOn)
{
    test::TestSession home;
    Firm firm(home.session());
    MemorySource pair = MemorySource::of(home.db());
    const auto report = lumiro::legacy::importPairOntoServer(pair, server());
    EXPECT_TRUE(report.steps.isEmpty());
    EXPECT_TRUE(report.notImported.isEmpty()) << report.notImported.join(QLatin1Char(' ')).toStdString();

    auto there = sessionOn(server());
    expectSameRows(home.db(), there->db());
    const QStringList onServer = firm.goOn(*there);
    const QStringList atHome = firm.goOn(home.session());
    EXPECT_EQ(onServer, atHome);
    EXPECT_EQ(onServer.size(), 5) << onServer.join(QLatin1Char('\n')).toStdString();
}

// An embedded firm moved onto the server: its folder left byte for byte as
// it was, every row on the server with its key, and the next payer,
// notices and receipt take the keys and numbers the folder would have
// given, also past a payer deleted at home.
TEST_F(ServerImport, AnEmbeddedFirmMovesWholeAndItsNextDocumentsFollowOn)
{
    test::TestSession home;
    Firm firm(home.session());
    firm.deletePayer();
    const InstallSettings folder = keyedApart(home); // closed at home, as a move asks
    const QByteArray main = test::digest(folder.mainDatabasePath());
    const QByteArray accounts = test::digest(folder.accountsDatabasePath());

    const auto report = lumiro::legacy::moveFolderOntoServer(folder, server());
    EXPECT_EQ(test::digest(folder.mainDatabasePath()), main);
    EXPECT_EQ(test::digest(folder.accountsDatabasePath()), accounts);
    EXPECT_TRUE(report.defaulted.isEmpty()) << report.defaulted.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(report.notImported.isEmpty()) << report.notImported.join(QLatin1Char(' ')).toStdString();

    auto there = sessionOn(server());
    auto again = sessionOn(folder);
    expectSameRows(again->db(), there->db());
    const QStringList onServer = firm.goOn(*there);
    const QStringList atHome = firm.goOn(*again);
    EXPECT_EQ(onServer, atHome);
    EXPECT_EQ(onServer.size(), 5) << onServer.join(QLatin1Char('\n')).toStdString();
}

// A folder of an older program arrives as an opening of the folder brings
// it up to date: the rights keys of the later revisions given to every
// user, this program's version and revision.
TEST_F(ServerImport, AFolderOfAnOlderProgramArrivesAsAnOpeningWouldBringItUpToDate)
{
    test::TestSession home;
    Firm firm(home.session());
    for (const char* sql :
         {"UPDATE SchemaRevision SET Revision = 13", "UPDATE contas.SchemaRevision SET Revision = 13",
          "DELETE FROM TAcessos WHERE Menu IN ('Listagens', 'QuadrosResumo')",
          "DELETE FROM TOpcao WHERE Opcao IN ('Listagens', 'QuadrosResumo')", "UPDATE TSetup SET AppVer = '2.11.2'"})
        home.db().exec(QString::fromLatin1(sql));
    home.session().database.reset();
    const InstallSettings folder = home.folder().settings();

    lumiro::legacy::moveFolderOntoServer(folder, server());
    auto there = db::openDatabases(server());
    EXPECT_EQ(schema::storedRevision(*there), schema::revision());
    EXPECT_EQ(there->scalar(QStringLiteral("SELECT AppVer FROM TSetup")).toText(), schema::appVersion());
    EXPECT_EQ(there->scalar(QStringLiteral("SELECT COUNT(*) FROM TAcessos WHERE Menu = 'Listagens' AND Consultar = 1")).toInt(),
              there->scalar(QStringLiteral("SELECT COUNT(*) FROM TUtilizador")).toInt());
    db::OpenReport opened;
    auto upgraded = db::openDatabases(folder, &opened);
    EXPECT_TRUE(opened.upgraded);
    expectSameRows(*upgraded, *there);
}

// The command line's server form takes a data folder, and its folder form
// refuses one.
TEST_F(ServerImport, TheCommandLineMovesADataFolderOntoTheServerOnly)
{
    test::TestSession home;
    Firm firm(home.session());
    const InstallSettings folder = keyedApart(home);
    const QProcessEnvironment env = test::workerEnvironment(server(), home.folder().path(), 10000);
    // The settings file of the folder's own installation: its key.
    const QString folderIni = QDir(home.folder().path()).filePath(QStringLiteral("pasta.ini"));
    {
        QSettings ini(folderIni, QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/password"), folder.databasePassword);
    }
    const Session nobody;
    const auto run = [&](const QStringList& args) {
        QProcess cli;
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(LUMIRO_IMPORT_CLI), args);
        EXPECT_TRUE(cli.waitForFinished(120000));
        return std::pair(cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError()));
    };

    const QString elsewhere = QDir(home.folder().path()).filePath(QStringLiteral("nova"));
    const auto [refusedCode, refused] = run({folder.dataFolder, elsewhere});
    EXPECT_EQ(refusedCode, 1);
    EXPECT_TRUE(refused.contains(nobody.text(txt::N1EUmaPastaDeDados).arg(folder.dataFolder))) << refused.toStdString();
    EXPECT_FALSE(QFileInfo::exists(elsewhere));

    // Without the folder's settings its key is not the default one.
    const auto [wrongKeyCode, wrongKey] = run({QStringLiteral("--server"), folder.dataFolder});
    EXPECT_EQ(wrongKeyCode, 1);
    EXPECT_TRUE(wrongKey.contains(folder.mainDatabasePath())) << wrongKey.toStdString();
    EXPECT_TRUE(serverContents(server()).isEmpty());

    const auto [code, said] = run({QStringLiteral("--server"), QStringLiteral("--folder-settings"), folderIni, folder.dataFolder});
    EXPECT_EQ(code, 0) << said.toStdString();
    EXPECT_TRUE(said.contains(nobody.text(txt::BaseDeDadosImportadaParaO)
                                  .arg(QStringLiteral("%1:%2").arg(server().server.host).arg(server().server.port),
                                       server().server.database)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("TRecibo: 1"))) << said.toStdString();
    auto there = sessionOn(server());
    auto again = sessionOn(folder);
    expectSameRows(again->db(), there->db());
}

// Refusals that leave the server database as it was: a database with the
// program's tables (all of them, or one left by a creation stopped
// half-way), a folder another program has open or read with another key,
// an installation without a server.
TEST_F(ServerImport, RefusalsLeaveTheServerDatabaseAsItWas)
{
    test::TestSession home;
    Firm firm(home.session());
    const InstallSettings folder = keyedApart(home);

    // Open at home: the move is refused, the server database stays empty.
    const QStringList empty = serverContents(server());
    ASSERT_TRUE(empty.isEmpty()) << empty.join(QLatin1Char(' ')).toStdString();
    const Session nobody;
    {
        auto open = db::openDatabases(folder);
        EXPECT_EQ(refusalOf([&] { lumiro::legacy::moveFolderOntoServer(folder, server()); }),
                  lumiro::legacy::notImported(nobody.text(txt::APastaDeDados1Esta).arg(folder.dataFolder), 0));
    }
    // Read with another key (the server login's): refused naming the file.
    InstallSettings otherKey = folder;
    otherKey.databasePassword = server().databasePassword;
    otherKey.oldDatabasePassword.clear();
    EXPECT_TRUE(refusalOf([&] { lumiro::legacy::moveFolderOntoServer(otherKey, server()); })
                    .contains(folder.mainDatabasePath()));
    EXPECT_TRUE(serverContents(server()).isEmpty());

    test::TestDataFolder created(db::Backend::Postgres);
    created.open().reset();
    test::TestDataFolder halfMade(db::Backend::Postgres, test::ServerStart::Empty);
    {
        auto db = db::connectServer(halfMade.settings());
        db->exec(QStringLiteral("CREATE SCHEMA contas"));
        db->exec(QStringLiteral("CREATE TABLE contas.TReferencias (Id integer)"));
    }
    for (const test::TestDataFolder* target : {&created, &halfMade}) {
        SCOPED_TRACE(target->settings().server.database.toStdString());
        const QStringList before = serverContents(target->settings());
        const QString refused =
            lumiro::legacy::notImported(nobody.text(txt::ABaseDeDados1Do).arg(target->settings().server.database), 0);
        MemorySource pair = pairAt270();
        EXPECT_EQ(refusalOf([&] { lumiro::legacy::importPairOntoServer(pair, target->settings()); }), refused);
        EXPECT_EQ(refusalOf([&] { lumiro::legacy::moveFolderOntoServer(folder, target->settings()); }), refused);
        EXPECT_EQ(serverContents(target->settings()), before);
    }

    // An installation of files is no server to write.
    MemorySource pair = pairAt270();
    EXPECT_EQ(refusalOf([&] { lumiro::legacy::importPairOntoServer(pair, folder); }),
              lumiro::legacy::notImported(nobody.text(txt::AInstalacaoNaoUsaUmServidor), 0));
    EXPECT_TRUE(serverContents(server()).isEmpty());
}
