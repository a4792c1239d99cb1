#include "core/DocumentWriter.h"
#include "core/HeldRows.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::records;

namespace document_writer_test {

const QString kReceiptRights = QStringLiteral("Recibo");

class DocumentWriterTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::setRights(db(), session().userCode, kReceiptRights, 1, 1, 1, 1);
        test::addCondominium(db(), {.codigo = QStringLiteral("C1")});
        test::addCondominium(db(), {.codigo = QStringLiteral("C2"), .nome = QStringLiteral("Outro")});
    }

    // A receipt of `cod` dated `data`, numbered in its condominium; its key.
    static db::Value writeReceipt(DocumentContext& c, const QString& cod, const QDate& data)
    {
        const int n = c.numbering.issue(ContadorRecibo, cod, QStringLiteral("Teste"));
        const std::int64_t key = c.db.insert(
            QStringLiteral("INSERT INTO TRecibo (CodCondominio, NRecibo, Data) VALUES (?, ?, ?)"), {cod, n, data},
            QStringLiteral("CodRecibo"));
        c.numbering.confirm(ContadorRecibo, cod, n);
        return db::Value(key);
    }
    // The receipts' condominium/number/date, in number order.
    QStringList receipts()
    {
        QStringList out;
        for (const db::Row& r :
             db().query(QStringLiteral("SELECT CodCondominio, NRecibo, Data FROM TRecibo ORDER BY CodCondominio, NRecibo")))
            out << r.text(u"CodCondominio").trimmed() + QLatin1Char('/') + r.text(u"NRecibo") + QLatin1Char('/')
                       + r.date(u"Data").toString(Qt::ISODate);
        return out;
    }
    int counter(const char* cod)
    {
        return db().scalar(QStringLiteral("SELECT NRecibo FROM TContador WHERE CodCondominio = ?"),
                           {QString::fromLatin1(cod)})
            .toInt();
    }
};
LUMIRO_BOTH_ENGINES(DocumentWriterTest);

// A receipt whose date may not be earlier than its condominium's last one:
// a check that reads rows another workstation writes.
DocumentSteps datedReceipt(const QString& cod, const QDate& data)
{
    return {.check =
                [cod, data](DocumentContext& c) {
                    const QDate last =
                        c.db.scalar(QStringLiteral("SELECT MAX(Data) FROM TRecibo WHERE CodCondominio = ?"), {cod})
                            .toDate();
                    return last.isValid() && last > data ? Refusal(txt::DataDoReciboInvalidaInferiorA) : Refusal();
                },
            .write = [cod, data](DocumentContext& c) {
                const int n = c.numbering.issue(ContadorRecibo, cod, QStringLiteral("Teste"));
                const std::int64_t key =
                    c.db.insert(QStringLiteral("INSERT INTO TRecibo (CodCondominio, NRecibo, Data) VALUES (?, ?, ?)"),
                                {cod, n, data}, QStringLiteral("CodRecibo"));
                c.numbering.confirm(ContadorRecibo, cod, n);
                return db::Value(key);
            }};
}

Document receiptOf(QStringList condominiums)
{
    return {.rightsKey = kReceiptRights, .condominiums = std::move(condominiums), .holdCounters = true};
}

// The rows are taken condominiums first, then their counters, then the
// document's own row, then the rows it names; the checks and the write
// come after every hold.
TEST_P(DocumentWriterTest, HoldsItsRowsInTheOneOrderBeforeItsChecks)
{
    const std::int64_t receipt = test::addReceipt(db(), QStringLiteral("C1"), {.data = QDate(2024, 6, 1)});
    auto w = test::workstation(folder(), session().userCode);
    QStringList seen;
    w.db->listen([&](const QString& sql) {
        for (const char* table : {"TCondominio", "TContador", "TRecibo", "TFraccao"})
            if (sql.contains(QStringLiteral("FROM ") + QLatin1String(table) + QLatin1Char(' ')))
                seen << QLatin1String(table);
    });
    Document d = receiptOf({QStringLiteral("C2"), QStringLiteral(" C1")});
    d.right = rights::Right::Alterar;
    d.row = DocumentRow{QStringLiteral("TRecibo"), QStringLiteral("CodRecibo"), receipt};
    const Result r = writeDocument(*w.session, d,
                                   {.hold =
                                        [&](DocumentContext& c) {
                                            EXPECT_TRUE(c.row.has_value());
                                            c.db.query(QStringLiteral("SELECT CodFraccao FROM TFraccao WHERE CodCondominio = ?"),
                                                       {QStringLiteral("C1")});
                                            seen << QStringLiteral("hold");
                                            return FirstAnswer();
                                        },
                                    .check =
                                        [&](DocumentContext&) {
                                            seen << QStringLiteral("check");
                                            return Refusal();
                                        },
                                    .write =
                                        [&](DocumentContext& c) {
                                            seen << QStringLiteral("write");
                                            return (*c.row)[u"CodRecibo"];
                                        }});
    EXPECT_EQ(r, Result::done(QString::number(receipt)));
    EXPECT_EQ(seen, (QStringList{"TCondominio", "TCondominio", "TContador", "TContador", "TRecibo", "TFraccao",
                                 "hold", "check", "write"}));
}

// What stops a document before it is written: the right, a row gone
// (its own "does not exist" text), a row it names gone, a refusal of a
// step. Nothing is kept, no number is taken, and the steps after the stop
// never run.
TEST_P(DocumentWriterTest, AStopBeforeTheWriteKeepsNothing)
{
    const std::int64_t receipt = test::addReceipt(db(), QStringLiteral("C1"), {.data = QDate(2024, 6, 1)});
    struct Case {
        const char* what;
        bool right;
        QStringList condominiums;
        db::Value row;
        FirstAnswer hold;
        Refusal check;
        Result expected;
        QStringList steps;
    };
    const Refusal checked(txt::DataDoReciboInvalidaInferiorA);
    const Case cases[] = {
        {"no right", false, {"C1"}, {}, {}, {}, Result::refused(Refusal(txt::UtilizadorNaoAutorizadoParaFazerRecibos)), {}},
        {"condominium gone", true, {"C1", "C9"}, {}, {}, {}, Result::missing(txt::CondominioInexistente_10446), {}},
        {"own row gone", true, {"C1"}, db::Value(std::int64_t(999)), {}, {}, Result::missing(txt::ReciboInexistente), {}},
        {"named row gone", true, {"C1"}, receipt, FirstAnswer::missing(txt::FraccaoInexistente), {},
         Result::missing(txt::FraccaoInexistente), {"hold"}},
        {"named row refused", true, {"C1"}, {}, FirstAnswer(checked), {}, Result::refused(checked), {"hold"}},
        {"the check", true, {"C1"}, receipt, {}, checked, Result::refused(checked), {"hold", "check"}},
    };
    const QStringList before = receipts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::setRights(db(), session().userCode, kReceiptRights, 1, 1, c.right, 1);
        Document d = receiptOf(c.condominiums);
        d.deniedText = txt::UtilizadorNaoAutorizadoParaFazerRecibos;
        if (!c.row.isNull())
            d.row = DocumentRow{QStringLiteral("TRecibo"), QStringLiteral("CodRecibo"), c.row, txt::ReciboInexistente};
        QStringList steps;
        const Result r = writeDocument(session(), d,
                                       {.hold =
                                            [&](DocumentContext&) {
                                                steps << QStringLiteral("hold");
                                                return c.hold;
                                            },
                                        .check =
                                            [&](DocumentContext&) {
                                                steps << QStringLiteral("check");
                                                return c.check;
                                            },
                                        .write =
                                            [&](DocumentContext& ctx) {
                                                steps << QStringLiteral("write");
                                                return writeReceipt(ctx, QStringLiteral("C1"), QDate(2024, 6, 2));
                                            }});
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(receipts(), before);
        EXPECT_EQ(counter("C1"), 0);
    }
}

// A failure while writing, or a refusal only the write can find, undoes the
// document whole: its rows and its number.
TEST_P(DocumentWriterTest, AFailureWhileWritingKeepsNothing)
{
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TLinhasRecibo"));
    const auto write = [&](bool refuse) {
        return writeDocument(session(), receiptOf({QStringLiteral("C1")}),
                             {.write = [refuse](DocumentContext& c) {
                                  const db::Value key = writeReceipt(c, QStringLiteral("C1"), QDate(2024, 6, 2));
                                  if (refuse)
                                      throw DocumentRefused{Refusal(txt::ValorInvalido)};
                                  c.db.exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc) "
                                                           "VALUES (?, 1, 'A')"),
                                            {key});
                                  return key;
                              }});
    };
    EXPECT_THROW(write(false), std::exception);
    EXPECT_EQ(write(true), Result::refused(Refusal(txt::ValorInvalido)));
    EXPECT_TRUE(receipts().isEmpty());
    EXPECT_EQ(counter("C1"), 0);
    // The writer is usable again: the next receipt takes number 1.
    EXPECT_TRUE(writeDocument(session(), receiptOf({QStringLiteral("C1")}), datedReceipt(QStringLiteral("C1"), QDate(2024, 6, 3)))
                    .isDone());
    EXPECT_EQ(receipts(), QStringList{QStringLiteral("C1/1/2024-06-03")});
}

// Inside a run's transaction a document refused undoes only its own rows:
// what the run wrote before stays, and the run commits.
TEST_P(DocumentWriterTest, ADocumentRefusedInsideARunUndoesOnlyItself)
{
    {
        // The run holds its condominiums first, as a run does.
        db::Transaction run(db());
        holdCondominiumsAndCounters(db(), {QStringLiteral("C1"), QStringLiteral("C2")});
        ASSERT_TRUE(writeDocument(session(), receiptOf({QStringLiteral("C1")}),
                                  datedReceipt(QStringLiteral("C1"), QDate(2024, 6, 5)))
                        .isDone());
        EXPECT_EQ(writeDocument(session(), receiptOf({QStringLiteral("C2")}),
                                {.write = [](DocumentContext& c) -> db::Value {
                                     writeReceipt(c, QStringLiteral("C2"), QDate(2024, 6, 5));
                                     throw DocumentRefused{Refusal(), true};
                                 }}),
                  Result::missing(0));
        ASSERT_TRUE(writeDocument(session(), receiptOf({QStringLiteral("C1")}),
                                  datedReceipt(QStringLiteral("C1"), QDate(2024, 6, 1)))
                        .refusal);
        run.commit();
    }
    EXPECT_EQ(receipts(), QStringList{QStringLiteral("C1/1/2024-06-05")});
    EXPECT_EQ(counter("C2"), 0);
}

// A row the document names outside the condominium, gone by the time the
// write holds it, is stored as none where its relation says so (a
// movement's heading): the write reads the names back as they were held.
TEST_P(DocumentWriterTest, ANameStoredAsNoneReachesTheWrite)
{
    const auto heading = [this] {
        return db().insert(QStringLiteral("INSERT INTO TRubrica (Nome) VALUES (?)"), {QStringLiteral("Limpeza")},
                           QStringLiteral("CodRubrica"));
    };
    const std::int64_t kept = heading();
    const std::int64_t gone = heading();
    db().exec(QStringLiteral("DELETE FROM TRubrica WHERE CodRubrica = ?"), {gone});
    const struct Case {
        const char* what;
        std::int64_t named;
        std::int64_t stored;
    } cases[] = {{"a heading there", kept, kept}, {"a heading gone", gone, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = writeDocument(
            session(), receiptOf({QStringLiteral("C1")}),
            {.names =
                 [&c](DocumentContext&) {
                     // The movement record's rule: a heading gone is stored as none.
                     return std::vector<NamingColumns>{{QStringLiteral("contas.TMovimentos"),
                                                        {{QStringLiteral("nidRubrica"), c.named}},
                                                        QStringLiteral("banking::MovementRecord::save")}};
                 },
             .write = [](DocumentContext& ctx) {
                 return ctx.namedValue(QStringLiteral("contas.TMovimentos"), QStringLiteral("nidRubrica"));
             }});
        EXPECT_EQ(r, Result::done(QString::number(c.stored)));
    }
}

// Two workstations at once. The second's check runs under the rows the
// first holds, so it sees what the first committed: a receipt dated before
// the first's is refused with its own text, never stored out of order.
// Documents of the same condominiums named in another order wait for each
// other instead of deadlocking, and each condominium numbers on without a
// gap.
TEST_P(DocumentWriterTest, TwoWorkstationsMeetUnderTheHeldRows)
{
    auto a = test::workstation(folder(), session().userCode);
    auto b = test::workstation(folder(), session().userCode);
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QDate later(2024, 6, 15 + round);
        const QDate earlier(2024, 6, 10 + round);
        const auto [first, second] = test::race(
            a, b, [&](Session& s) { return writeDocument(s, receiptOf({"C1"}), datedReceipt(QStringLiteral("C1"), later)); },
            [&](Session& s) { return writeDocument(s, receiptOf({"C1"}), datedReceipt(QStringLiteral("C1"), earlier)); });
        EXPECT_TRUE(first.isDone());
        EXPECT_EQ(second, Result::refused(Refusal(txt::DataDoReciboInvalidaInferiorA)));
    }
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const auto both = [](QStringList order) {
            return [order](Session& s) {
                return writeDocument(s, receiptOf(order),
                                     {.write = [](DocumentContext& c) {
                                          writeReceipt(c, QStringLiteral("C2"), QDate(2024, 7, 1));
                                          return writeReceipt(c, QStringLiteral("C1"), QDate(2024, 7, 1));
                                      }});
            };
        };
        const auto [first, second] = test::race(a, b, both({"C1", "C2"}), both({"C2", "C1"}));
        EXPECT_TRUE(first.isDone());
        EXPECT_TRUE(second.isDone());
    }
    EXPECT_EQ(counter("C1"), 3 * kRounds);
    EXPECT_EQ(counter("C2"), 2 * kRounds);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT NRecibo) FROM TRecibo WHERE CodCondominio = 'C1'")).toInt(),
              3 * kRounds);
}

} // namespace document_writer_test
