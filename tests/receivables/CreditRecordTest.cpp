/*
 * Tests CreditRecord, which validates, numbers, saves, alters and deletes stand-alone credits of a
 * condominium and posts a bank movement for each. The fixture seeds user U1 with credit rights,
 * condominium A with its 2024 budget, two payers, fractions 1A and 2B, and two linked bank
 * accounts. It also stores five credits numbered 1 to 5, dated 1 to 5 March 2024, with the counter
 * set to 5. A test builds a form with novo, passes it through insert (validate, then save), reads
 * it back with form, and follows movementOf from the link table to the movement itself. The last
 * test covers the register query, its totals and the lists of payers offered.
 */
#include "receivables/CreditRecord.h"
#include "receivables/CreditRegister.h"
#include "receivables/ReceiptRecord.h"

#include "banking/FormaPagamento.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

// Stand-alone credits of condominium A (budget 2024): Rita owns 1A and rents
// 2B, which João owns; transfers post to BPI.
class CreditRecordTest : public test::EngineTest {
protected:
    // The user and rights come first, since each later validation and save is checked against U1's
    // rights.
    void seed() override
    {
        session().userCode = QStringLiteral("U1");
        test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 1);
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Credito"), 1, 1, 1, 1);
        test::noConfirmations(db());
        SetupRow::write(db(), {{QStringLiteral("RT"), true}, {QStringLiteral("RN"), false}});
        test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
        test::budget2024(db(), QStringLiteral("A"));
        rita = test::receivingPayer(db(), QStringLiteral("Rita Faria-Lopes"));
        joao = test::receivingPayer(db(), QStringLiteral("João Sá"));
        test::receivingFraction(db(), QStringLiteral("A"), QStringLiteral("  1A"), QStringLiteral("R/C"), rita);
        // 2B is owned by joao with rita as its second payer, so rita is tied to two fractions.
        test::receivingFraction(db(), QStringLiteral("A"), QStringLiteral("  2B"), QStringLiteral("1º"), joao, rita);
        conta = test::bankAccount(db(), QStringLiteral("BPI"), QStringLiteral("111"));
        test::linkAccount(db(), QStringLiteral("A"), conta, true);
        outra = test::bankAccount(db(), QStringLiteral("CGD"), QStringLiteral("222"));
        test::linkAccount(db(), QStringLiteral("A"), outra);
        // With the counter at 5, matching the stored credits, the next insert is numbered 6.
        db().exec(QStringLiteral("UPDATE TContador SET NCredito = 5 WHERE CodCondominio = 'A'"));
        for (int n = 1; n <= 5; ++n)
            old(n, QDate(2024, 3, n));
    }
    // Credits 1 to 5 as stored, before the window's.
    std::int64_t old(int n, const QDate& data)
    {
        // Written straight to the table, so these credits have no movement and no counter update.
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
            .set(QStringLiteral("CodFraccao"), QStringLiteral("  1A"))
            .set(QStringLiteral("CodPagador"), rita)
            .set(QStringLiteral("NCredito"), n)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Valor"), eur("10"))
            .set(QStringLiteral("Credito"), eur("10"))
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // Built on first use, after seed, and then reused for the whole test.
    CreditRecord& rec()
    {
        if (!record_)
            record_.emplace(session(), QStringLiteral("A"));
        return *record_;
    }
    // Rita's advance of `valor` by transfer.
    CreditoForm novo(const char* valor = "30,00", const char* data = "15-06-2024")
    {
        // The fraction is typed without padding as "1A"; the saved row holds "  1A".
        CreditoForm f = rec().cleared(records::Mode::Insert, {});
        f.fraccao = QStringLiteral("1A");
        f.codPagador = rita;
        f.pagador = QStringLiteral("Rita Faria-Lopes");
        f.data = QString::fromLatin1(data);
        f.valor = QString::fromLatin1(valor);
        f.forma = banking::forma::Transferencia;
        f.codConta = conta;
        return f;
    }
    // Validating first puts the refusal's text id in the failure message; the key returned by save
    // is the new CodCredito.
    std::int64_t insert(CreditoForm f)
    {
        const records::Refusal r = rec().validate(records::Mode::Insert, f);
        EXPECT_FALSE(r) << r.textId;
        const records::Result done = rec().save(records::Mode::Insert, f);
        EXPECT_TRUE(done.isDone());
        return done.key.toLongLong();
    }
    CreditoForm form(std::int64_t cod)
    {
        // On a failed read, value_or returns an empty form so the test can go on to its own
        // expectations.
        std::optional<CreditoForm> f = rec().read(QString::number(cod));
        EXPECT_TRUE(f);
        return f.value_or(CreditoForm{});
    }
    std::int64_t scalar(const QString& sql, const db::Params& params = {})
    {
        return db().scalar(sql, params).toInt();
    }
    // Returns 0 when the credit has no link, as the cash insert below shows.
    std::int64_t movementOf(std::int64_t cod)
    {
        return scalar(QStringLiteral("SELECT NIDMovimento FROM contas.TMovimentosDocumentos WHERE NidDocumento = ? "
                                     "AND TipoDoc = 'C'"),
                      {cod});
    }
    std::optional<db::Row> movement(std::int64_t nid)
    {
        return db().queryOne(QStringLiteral("SELECT * FROM contas.TMovimentos WHERE nid = ?"), {nid});
    }
    int counter() { return int(scalar(QStringLiteral("SELECT NCredito FROM TContador WHERE CodCondominio = 'A'"))); }

    std::optional<CreditRecord> record_;
    std::int64_t rita = 0, joao = 0, conta = 0, outra = 0;
};

TEST_P(CreditRecordTest, AnAdvanceIsNumberedAndPostedToTheBank)
{
    // Sixth credit after the five stored, so it gets number 6, and the counter follows it.
    const std::int64_t cod = insert(novo());
    const std::optional<db::Row> row = db().queryOne(QStringLiteral("SELECT * FROM TCredito WHERE CodCredito = ?"), {cod});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer(u"NCredito"), 6);
    EXPECT_EQ(counter(), 6);
    EXPECT_EQ(row->text(u"CodFraccao"), QStringLiteral("  1A"));
    EXPECT_EQ(row->integer(u"CodPagador"), rita);
    EXPECT_EQ(row->money(u"Valor"), eur("30"));
    EXPECT_EQ(row->money(u"Credito"), eur("30"));
    // Either engine may leave the receipt number null or 0.
    EXPECT_TRUE(row->isNull(u"NRecibo") || row->integer(u"NRecibo") == 0);
    const std::optional<db::Row> m = movement(movementOf(cod));
    ASSERT_TRUE(m);
    // The default description is "C", the number and the payer's name.
    EXPECT_EQ(m->text(u"Descricao"), QStringLiteral("C 6-Rita Faria-Lopes"));
    EXPECT_EQ(m->money(u"Valor"), eur("30"));
    EXPECT_EQ(m->integer(u"nidConta"), conta);

    // A description typed names the movement instead; cash posts nothing
    // while its switch is off.
    CreditoForm typed = novo("5");
    typed.descricao = QStringLiteral("Adiantamento obras");
    EXPECT_EQ(movement(movementOf(insert(typed)))->text(u"Descricao"), QStringLiteral("Adiantamento obras"));
    CreditoForm cash = novo("5");
    cash.forma = banking::forma::Numerario;
    cash.codConta = 0;
    // The typed insert took number 7 and the cash one number 8, so a credit that posts nothing is
    // still numbered.
    EXPECT_EQ(movementOf(insert(cash)), 0);
    EXPECT_EQ(counter(), 8);
}

// An insert's banner and numbers, and a deletion's banner, reach the
// workstation's log while the settings' log switch is on, and nothing of
// them while it is off.
TEST_P(CreditRecordTest, InsertAndDeletionAreLoggedOnlyWhileTheSwitchIsOn)
{
    const QString path = WorkstationLog(session()).filePath();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Toggling writeLogs and deleting the file makes each pass read only its own lines.
        SetupRow::write(db(), {{QStringLiteral("writeLogs"), on}});
        QFile::remove(path);
        const std::int64_t cod = insert(novo());
        const int n = form(cod).nCredito;
        ASSERT_TRUE(rec().remove(form(cod)).isDone());
        QFile file(path);
        // A missing file yields no lines, which is the expected state while the switch is off.
        const QStringList lines =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")) : QStringList();
        for (const QString& line : {QStringLiteral("Creditos Avulso"), QStringLiteral("Numero Credito: %1").arg(n),
                                    QStringLiteral("Apagar Crédito"), QStringLiteral("NDoc a eliminar: %1").arg(n)})
            EXPECT_EQ(lines.contains(line), on) << line.toStdString();
        // Four asterisk lines: one opening and one closing for the insert's banner, and the same
        // for the deletion's.
        EXPECT_EQ(lines.count(WorkstationLog::asterisks()), on ? 4 : 0) << "both banners opened and closed";
    }
}

TEST_P(CreditRecordTest, TheSaveChecksRefuseWithTheirMessages)
{
    // With SeqDtRecibo on, a date before the last credit's 05-03-2024 is refused.
    SetupRow::write(db(), {{QStringLiteral("SeqDtRecibo"), true}});
    struct Case {
        const char* what;
        std::function<void(CreditoForm&)> change;
        int refusal;
        CreditoField field;
    };
    // Several inputs share FraccaoPagadorDataDeEmissaoE but focus different fields. The empty date
    // mask and a zero value, in either form, count as missing.
    const std::vector<Case> cases{
        {"no fraction", [](CreditoForm& f) { f.fraccao.clear(); }, txt::FraccaoPagadorDataDeEmissaoE,
         CreditoField::Fraccao},
        {"no payer", [](CreditoForm& f) { f.codPagador = 0; }, txt::FraccaoPagadorDataDeEmissaoE, CreditoField::Pagador},
        {"no date", [](CreditoForm& f) { f.data = QStringLiteral("__-__-____"); }, txt::FraccaoPagadorDataDeEmissaoE,
         CreditoField::Pagador},
        {"value 0", [](CreditoForm& f) { f.valor = QStringLiteral("0"); }, txt::FraccaoPagadorDataDeEmissaoE,
         CreditoField::Pagador},
        {"value 0,00", [](CreditoForm& f) { f.valor = QStringLiteral("0,00"); }, txt::FraccaoPagadorDataDeEmissaoE,
         CreditoField::Pagador},
        {"value unreadable", [](CreditoForm& f) { f.valor = QStringLiteral("3x"); }, txt::ValorInvalido,
         CreditoField::Valor},
        {"date not real", [](CreditoForm& f) { f.data = QStringLiteral("31-02-2024"); },
         txt::PorFavorInsiraUmaDataValida_11757, CreditoField::Data},
        {"no form", [](CreditoForm& f) { f.forma = -1; }, txt::PorFavorInsiraAFormaDe, CreditoField::Forma},
        {"no account", [](CreditoForm& f) { f.codConta = 0; }, txt::PorFavorInsiraAContaBancaria, CreditoField::Conta},
        {"after the exercise", [](CreditoForm& f) { f.data = QStringLiteral("01-01-2025"); },
         txt::OCreditoNaoPodeSerCriado, CreditoField::Data},
        {"before the last credit", [](CreditoForm& f) { f.data = QStringLiteral("04-03-2024"); },
         txt::DataDoCreditoInvalidaInferiorA, CreditoField::Data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreditoForm f = novo();
        c.change(f);
        const records::Refusal r = rec().validate(records::Mode::Insert, f);
        EXPECT_EQ(r.textId, c.refusal);
        EXPECT_TRUE(r.focuses(c.field));
    }
    // The message gives the exercise's bounds, taken from the 2024 budget.
    CreditoForm late = novo();
    late.data = QStringLiteral("01-01-2025");
    EXPECT_EQ(rec().validate(records::Mode::Insert, late).message,
              QStringLiteral("O crédito não pode ser criado fora do exercício!\nDeverá ser entre 01-01-2024 e 31-12-2024"));
    // The last day of the exercise, and the last credit's own day, pass.
    for (const char* data : {"31-12-2024", "05-03-2024"}) {
        CreditoForm f = novo("1", data);
        EXPECT_FALSE(rec().validate(records::Mode::Insert, f)) << data;
    }
    // Validation writes nothing: still the five seeded credits.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TCredito")), 5);
}

TEST_P(CreditRecordTest, WithoutACounterRowNothingIsWritten)
{
    // Without its counter row, validation still passes but save throws NumberingError, leaving no
    // credit and no movement behind.
    db().exec(QStringLiteral("DELETE FROM TContador WHERE CodCondominio = 'A'"));
    CreditoForm f = novo();
    ASSERT_FALSE(rec().validate(records::Mode::Insert, f));
    EXPECT_THROW(rec().save(records::Mode::Insert, f), NumberingError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TCredito")), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 0);
}

TEST_P(CreditRecordTest, AlteringRedoesTheMovementOnlyWhenValueAccountDateOrFormChange)
{
    struct Case {
        const char* what;
        std::function<void(CreditoForm&)> change;
        // Kept means the same movement row, Replaced a new row with the old one deleted, and
        // Removed no movement at all.
        enum { Kept, Replaced, Removed } movement;
        std::int64_t account;
        Money value;
    };
    const std::vector<Case> cases{
        {"nothing that posts", [](CreditoForm& f) { f.nDocumento = QStringLiteral("TR-9"); }, Case::Kept, conta,
         eur("30")},
        {"the value", [](CreditoForm& f) { f.valor = QStringLiteral("32,5"); }, Case::Replaced, conta, eur("32,50")},
        {"the account", [this](CreditoForm& f) { f.codConta = outra; }, Case::Replaced, outra, eur("30")},
        {"a form that does not post",
         [](CreditoForm& f) {
             f.forma = banking::forma::Numerario;
             f.codConta = 0;
         },
         Case::Removed, 0, eur("30")},
        // Last: the credits after it keep the date order.
        {"the date", [](CreditoForm& f) { f.data = QStringLiteral("16-06-2024"); }, Case::Replaced, conta, eur("30")},
    };
    // Each case inserts a fresh credit dated 15-06-2024, so one change never affects the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t cod = insert(novo());
        const std::int64_t nid = movementOf(cod);
        CreditoForm f = form(cod);
        EXPECT_EQ(f.codConta, conta);
        c.change(f);
        ASSERT_FALSE(rec().validate(records::Mode::Alter, f));
        ASSERT_TRUE(rec().save(records::Mode::Alter, f).isDone());
        const std::int64_t after = movementOf(cod);
        if (c.movement == Case::Kept) {
            EXPECT_EQ(after, nid);
        } else {
            // Whether replaced or removed, the original movement row no longer exists.
            EXPECT_FALSE(movement(nid));
        }
        if (c.movement == Case::Removed) {
            EXPECT_EQ(after, 0);
            continue;
        }
        ASSERT_TRUE(movement(after));
        EXPECT_EQ(movement(after)->integer(u"nidConta"), c.account);
        EXPECT_EQ(movement(after)->money(u"Valor"), c.value);
        // On an unused credit the balance follows the new value.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Credito FROM TCredito WHERE CodCredito = ?"), {cod}).toMoney(),
                  c.value);
    }
}

TEST_P(CreditRecordTest, AUsedCreditKeepsItsValueAndBalance)
{
    const std::int64_t cod = insert(novo());
    // A balance of 12 on a value of 30 marks the credit as used.
    db().exec(QStringLiteral("UPDATE TCredito SET Credito = ? WHERE CodCredito = ?"), {eur("12"), cod});
    // With fraction and payer the register does not open it for alteration.
    EXPECT_EQ(CreditRecord::recusaAlteracao(db(), cod), txt::CreditoJaUtilizadoNaoPermiteAlteracoes);
    db().exec(QStringLiteral("UPDATE TCredito SET CodPagador = 0 WHERE CodCredito = ?"), {cod});
    // With the payer cleared, alteration is no longer refused.
    EXPECT_EQ(CreditRecord::recusaAlteracao(db(), cod), 0);
    CreditoForm f = form(cod);
    EXPECT_TRUE(f.usado);
    f.codPagador = joao;
    f.pagador = QStringLiteral("João Sá");
    // On a used credit the new value is ignored: Valor stays 30, the balance 12 and the movement
    // 30; only the payer change is saved.
    f.valor = QStringLiteral("99");
    ASSERT_FALSE(rec().validate(records::Mode::Alter, f));
    ASSERT_TRUE(rec().save(records::Mode::Alter, f).isDone());
    const std::optional<db::Row> row = db().queryOne(QStringLiteral("SELECT * FROM TCredito WHERE CodCredito = ?"), {cod});
    EXPECT_EQ(row->money(u"Valor"), eur("30"));
    EXPECT_EQ(row->money(u"Credito"), eur("12"));
    EXPECT_EQ(row->integer(u"CodPagador"), joao);
    EXPECT_EQ(movement(movementOf(cod))->money(u"Valor"), eur("30"));
}

TEST_P(CreditRecordTest, DeletionRefusedWhileAReceiptUsesTheCreditAndTheCounterBackForTheNewest)
{
    // Numbers 6 and 7, leaving the counter at 7.
    const std::int64_t sexto = insert(novo());
    const std::int64_t setimo = insert(novo("8"));
    ASSERT_EQ(counter(), 7);
    // A receipt line of kind "C" on the newest.
    db().exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (99, ?, 'C', ?)"),
              {setimo, eur("1")});
    const records::Refusal used = rec().checkRemove(form(setimo));
    EXPECT_EQ(used.textId, txt::ExistemRecibosComEsteCreditoAssociado);
    EXPECT_EQ(used.message, QStringLiteral("Existem recibos com este crédito associado!\n Não pode ser eliminado!"));
    // The refusal leaves both the counter and the movement untouched.
    EXPECT_EQ(rec().remove(form(setimo)).outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(counter(), 7);
    EXPECT_NE(movementOf(setimo), 0);

    // An older one leaves a gap; the newest sets the counter back.
    ASSERT_TRUE(rec().remove(form(sexto)).isDone());
    EXPECT_EQ(counter(), 7);
    EXPECT_EQ(movementOf(sexto), 0);
    db().exec(QStringLiteral("DELETE FROM TLinhasRecibo"));
    ASSERT_TRUE(rec().remove(form(setimo)).isDone());
    // Deleting 7 after 6 sets the counter to 5, the highest number left, not 7 − 1 = 6.
    EXPECT_EQ(counter(), 5);
    EXPECT_TRUE(rec().ultimaEliminacaoConfere());
    // Both inserted credits' movements are gone, and the seeded credits never had any.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 0);
}

TEST_P(CreditRecordTest, TheRegisterListsEveryCreditWithItsTotals)
{
    const std::int64_t cod = insert(novo());
    // Worked totals: values 5 × 10 + 30 = 80 and balances 5 × 10 + 12 = 62.
    db().exec(QStringLiteral("UPDATE TCredito SET Credito = ? WHERE CodCredito = ?"), {eur("12"), cod});
    // A credit whose payer row was deleted is still listed.
    const std::int64_t gone = test::receivingPayer(db(), QStringLiteral("Zé"));
    // Credit 1's payer row is deleted, yet all six credits are still counted.
    db().exec(QStringLiteral("UPDATE TCredito SET CodPagador = ? WHERE NCredito = 1"), {gone});
    db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {gone});
    CreditRegisterFilter f;
    f.condominio = QStringLiteral("A");
    EXPECT_EQ(creditRegister().keys(db(), creditRegisterQuery(f), CreditosNumero).size(), 6);
    const std::vector<Money> totals = creditRegister().totals(db(), creditRegisterQuery(f));
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0], eur("80"));
    EXPECT_EQ(totals[1], eur("62"));
    f.codPagador = rita;
    f.de = QDate(2024, 3, 2);
    f.ate = QDate(2024, 3, 3);
    // rita with 2–3 March matches credits 2 and 3; credit 1 now has the deleted payer.
    EXPECT_EQ(creditRegister().keys(db(), creditRegisterQuery(f), CreditosNumero).size(), 2);
    // Rita owns 1A and rents 2B: offered once.
    const std::vector<banking::KeyedChoice> payers = pagadoresDoCondominio(db(), QStringLiteral("A"));
    // Only two payers although rita is tied to both fractions, so each payer is offered once.
    ASSERT_EQ(payers.size(), 2u);
    EXPECT_EQ(payers[0].key, joao);
    EXPECT_EQ(payers[1].key, rita);
    // The fraction's owner, then its tenant.
    const std::vector<banking::KeyedChoice> of2B = rec().pagadoresDaFraccao(QStringLiteral("2B - 1º"));
    ASSERT_EQ(of2B.size(), 2u);
    EXPECT_EQ(of2B[0].key, joao);
    EXPECT_EQ(of2B[1].key, rita);
}

// Runs the fixture's tests on SQLite and on PostgreSQL, naming each instance by its backend.
INSTANTIATE_TEST_SUITE_P(Engines, CreditRecordTest, ::testing::Values(db::Backend::Sqlite, db::Backend::Postgres),
                         test::backendName);
