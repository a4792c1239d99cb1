/*
 * Checks a freshly created database against the schema definition and the rows seeded into it,
 * through the db() the fixture gives for each engine LUMIRO_BOTH_ENGINES registers. The column
 * helper turns a one-column query into a list of texts, so ordered seed data can be compared with
 * a literal list. The last test writes the settings row with SetupRow::write and reads it back
 * with SetupRow::read, relying on the single TSetup row the seeding creates.
 */
#include "core/SetupRow.h"
#include "core/db/Schema.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::db;

class NewDatabase : public test::EngineTest {
protected:
    // Collects the first column of every result row as text, in the query's order; an empty result
    // gives an empty list.
    QStringList column(const QString& sql)
    {
        QStringList out;
        for (const Row& r : db().query(sql))
            out << r.at(0).toText();
        return out;
    }
};

LUMIRO_BOTH_ENGINES(NewDatabase);

TEST_P(NewDatabase, HasEveryTableColumnAndIndexOfTheDefinition)
{
    for (const schema::Table& t : schema::tables()) {
        ASSERT_TRUE(db().tableExists(t.qualifiedName())) << t.name.toStdString();
        const QStringList cols = db().columnsOf(t.qualifiedName());
        for (const schema::Column& c : t.columns)
            EXPECT_TRUE(cols.contains(c.name, Qt::CaseInsensitive)) << t.name.toStdString() << "." << c.name.toStdString();
        const QStringList idx = db().indexesOf(t.qualifiedName());
        // Indexes are looked up under the table name, an underscore and the index name, ignoring
        // case, so index i of table T must exist as T_i.
        for (const schema::Index& i : t.indexes)
            EXPECT_TRUE(idx.contains(t.name + QLatin1Char('_') + i.name, Qt::CaseInsensitive))
                << t.name.toStdString() << " index " << i.name.toStdString();
    }
    EXPECT_EQ(schema::storedRevision(db()), schema::revision());
}

TEST_P(NewDatabase, FormsOfAddressInTheirOrder)
{
    EXPECT_EQ(column(QStringLiteral("SELECT Descricao FROM TFormasTratamento ORDER BY ID")),
              (QStringList{QStringLiteral("Arq."), QStringLiteral("Arqª."), QStringLiteral("Dr."), QStringLiteral("Drª."),
                           QStringLiteral("Eng."), QStringLiteral("Engª."), QStringLiteral("Prof."), QStringLiteral("Profª."),
                           QStringLiteral("Sr."), QStringLiteral("Srª."), QStringLiteral("Sr/Srª")}));
}

TEST_P(NewDatabase, BankCodesAndCreditorBanks)
{
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TBancos")).toInt(), 74);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Sigla FROM TBancos WHERE Codigo = ?"), {"5340"}).toText(),
              QStringLiteral("CCCAM-TV"));
    // A code with no row yields a null scalar, not an empty text.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Sigla FROM TBancos WHERE Codigo = ?"), {"9999"}).isNull());
    // The first row by ID keeps its leading zero, so Codigo is compared as text.
    EXPECT_EQ(column(QStringLiteral("SELECT Codigo FROM TBancos ORDER BY ID")).value(0), QStringLiteral("0040"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM contas.TInstituicoesCredito")).toInt(), 24);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Identificacao FROM contas.TInstituicoesCredito WHERE Codigo = ?"), {"0035"})
                  .toText(),
              QStringLiteral("00003501"));
}

TEST_P(NewDatabase, AccountTypesEntityTypeSettingsAndCompanyRows)
{
    EXPECT_EQ(column(QStringLiteral("SELECT CodTipoConta FROM contas.TTipoConta ORDER BY CodTipoConta")),
              (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TTipo WHERE Descricao = ?"), {"construtor"}).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TSetup")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TLicenca")).toInt(), 1);

    const SetupRow setup = SetupRow::read(db());
    EXPECT_EQ(setup.appVer(), schema::appVersion());
    EXPECT_EQ(setup.moeda(), QStringLiteral("Euros"));
    // The issue day is only required to fall between 1 and 28, so any day valid in every month
    // passes.
    EXPECT_GE(setup.diaEmissao(), 1);
    EXPECT_LE(setup.diaEmissao(), 28);
    EXPECT_EQ(setup.descricaoRecibos(), QStringLiteral("REEMBOLSO"));
    EXPECT_TRUE(setup.codGestorAviso().isEmpty());
}

TEST_P(NewDatabase, SettingsRowWritesOnlyItsOwnColumns)
{
    // Names given to write are matched without regard to case: the lowercase confins sets the flag
    // read back by confIns().
    SetupRow::write(db(), {{QStringLiteral("confins"), true}, {QStringLiteral("DiaEmissao"), 15}});
    const SetupRow setup = SetupRow::read(db());
    EXPECT_TRUE(setup.confIns());
    EXPECT_EQ(setup.diaEmissao(), 15);
    // A name that is not a settings column, here one carrying SQL, is refused with
    // invalid_argument instead of being written.
    EXPECT_THROW(SetupRow::write(db(), {{QStringLiteral("DiaEmissao = 1; --"), 1}}), std::invalid_argument);

    // After only RC and DM are set, R and RE both answer true with C, D with C stays false because
    // DC was never set, and D with CTT answers true.
    SetupRow::write(db(), {{QStringLiteral("RC"), true}, {QStringLiteral("DM"), true}});
    const SetupRow after = SetupRow::read(db());
    EXPECT_TRUE(after.automaticPosting(QStringLiteral("R"), QStringLiteral("C")));
    EXPECT_TRUE(after.automaticPosting(QStringLiteral("RE"), QStringLiteral("C")));
    EXPECT_FALSE(after.automaticPosting(QStringLiteral("D"), QStringLiteral("C")));
    EXPECT_TRUE(after.automaticPosting(QStringLiteral("D"), QStringLiteral("CTT")));
}
