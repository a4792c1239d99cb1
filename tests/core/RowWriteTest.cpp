/*
 * Tests insertRow, insertRows and updateRow, which write rows given as column-value pairs, on both
 * database engines. insertRow can name a key column and return the number generated for it, and
 * updateRow sets columns on the rows that match the given key pairs. Table names resolve against
 * the schema with or without the contas. prefix, and a name the schema does not hold throws
 * std::invalid_argument before anything is written.
 */
#include "core/db/RowWrite.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::db;

class RowWrite : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(RowWrite);

TEST_P(RowWrite, InsertsAndUpdatesByKeyAndReturnsTheNewNumber)
{
    insertRow(db(), QStringLiteral("TCondominio"),
              {{QStringLiteral("CodCondominio"), QStringLiteral("A1")}, {QStringLiteral("Nome"), QStringLiteral("Sol")}});
    // Naming CodZona as the key column makes insertRow return the generated number, which the
    // update and the select below use.
    const std::int64_t zone = insertRow(db(), QStringLiteral("TZona"),
                                        {{QStringLiteral("CodCondominio"), QStringLiteral("A1")},
                                         {QStringLiteral("Nome"), QStringLiteral("Bloco")}},
                                        QStringLiteral("CodZona"));
    EXPECT_GT(zone, 0);
    updateRow(db(), QStringLiteral("TZona"), {{QStringLiteral("Nome"), QStringLiteral("Bloco A")}},
              {{QStringLiteral("CodZona"), zone}});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM TZona WHERE CodZona = ?"), {zone}).toText(),
              QStringLiteral("Bloco A"));
    // Accounts tables are found with or without their schema name.
    const std::int64_t account
        = insertRow(db(), QStringLiteral("contas.TConta"), {{QStringLiteral("Banco"), QStringLiteral("BPI")}},
                    QStringLiteral("CodConta"));
    updateRow(db(), QStringLiteral("TConta"), {{QStringLiteral("Conta"), QStringLiteral("123")}},
              {{QStringLiteral("CodConta"), account}});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Conta FROM contas.TConta WHERE CodConta = ?"), {account}).toText(),
              QStringLiteral("123"));
    // A table both stores hold is the accounts one when named with the
    // schema name, the main one without it: each with its own columns.
    insertRows(db(), QStringLiteral("contas.TInstituicoesCredito"),
               {QStringLiteral("Codigo"), QStringLiteral("DataUltimoEnvio")}, {{QStringLiteral("9998"), QDate(2024, 1, 2)}});
    // Without the prefix the name means the main table, which has DataUltimoEnvioRAD, so each
    // store keeps its own date for code 9998.
    insertRow(db(), QStringLiteral("TInstituicoesCredito"),
              {{QStringLiteral("Codigo"), QStringLiteral("9998")}, {QStringLiteral("DataUltimoEnvioRAD"), QDate(2024, 1, 3)}});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DataUltimoEnvio FROM contas.TInstituicoesCredito WHERE Codigo = '9998'"))
                  .toDate(),
              QDate(2024, 1, 2));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DataUltimoEnvioRAD FROM TInstituicoesCredito WHERE Codigo = '9998'")).toDate(),
              QDate(2024, 1, 3));
}

TEST_P(RowWrite, ANameTheSchemaLacksIsRefusedBeforeAnythingIsWritten)
{
    // Returns the text of the std::invalid_argument thrown, or "nothing refused" when the write
    // goes through.
    const auto message = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("nothing refused");
    };
    EXPECT_EQ(message([&] {
                  insertRow(db(), QStringLiteral("TCondominio"),
                            {{QStringLiteral("CodCondominio"), QStringLiteral("A1")},
                             {QStringLiteral("Nomee"), QStringLiteral("Sol")}});
              }),
              "the table TCondominio has no column Nomee");
    EXPECT_EQ(message([&] {
                  updateRow(db(), QStringLiteral("TZona"), {{QStringLiteral("Nome"), QStringLiteral("X")}},
                            {{QStringLiteral("CodZonaa"), 1}});
              }),
              "the table TZona has no column CodZonaa");
    EXPECT_EQ(message([&] { insertRow(db(), QStringLiteral("TZonas"), {{QStringLiteral("Nome"), QStringLiteral("X")}}); }),
              "the schema has no table TZonas");
    // TZona exists in the main schema but not under contas., and the prefixed name does not fall
    // back to it.
    EXPECT_EQ(message([&] { insertRow(db(), QStringLiteral("contas.TZona"), {{QStringLiteral("Nome"), QStringLiteral("X")}}); }),
              "the schema has no table contas.TZona");
    // The first refused insert also named the valid column CodCondominio, yet TCondominio stays
    // empty, so the check runs before any write.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TCondominio")).toInt(), 0);
}
