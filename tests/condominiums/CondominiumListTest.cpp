/*
 * Tests CondominiumList, the searchable list of condominiums, against four seeded condominiums: A1
 * and D4 active, B2 inactive and C3 under construction. User 7 manages B2 and D4, and A1 is given
 * three zones. search applies a field filter and a set of ticked states and returns rows in the
 * chosen sort. clients runs the same kind of search, and clientsFile turns its result into a
 * semicolon-separated text file with a CLIENTES title line. The tests trace which codes each
 * filter, state choice and sort yields, and what the export writes for awkward text.
 */
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumList.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;
using ListField = CondominiumList::Field;
using Sort = CondominiumList::Sort;

namespace {

class CondominiumListTest : public test::EngineTest {
protected:
    // The two updates give B2 and D4 a manager by user code and make A1 the only condominium with
    // three zones, which the zone sort test relies on.
    void seed() override
    {
        test::addUser(db(), QStringLiteral("7"), QStringLiteral("Ana Gestora"), 1);
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol Nascente"), QStringLiteral("2"));
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Lua Cheia"), QStringLiteral("3"));
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Mar Azul"), QStringLiteral("1"));
        test::addCondominium(db(), QStringLiteral("D4"), QStringLiteral("Alto do Sol"), QStringLiteral("2"));
        db().exec(QStringLiteral("UPDATE TCondominio SET CodGestor = '7' WHERE CodCondominio IN ('B2', 'D4')"));
        db().exec(QStringLiteral("UPDATE TCondominio SET NZonas = 3 WHERE CodCondominio = 'A1'"));
    }

    // Returns just the codes in result order, with the code sort by default so assertions can
    // compare plain lists.
    QStringList codes(const CondominiumList::Filter& f, const CondominiumList::States& s, Sort sort = Sort::Codigo)
    {
        QStringList out;
        for (const auto& l : CondominiumList::search(db(), f, s, sort, 0))
            out << l.code;
        return out;
    }
};

CondominiumList::Filter filter(std::optional<ListField> field, lists::Condition c, const QString& v)
{
    return {field, c, v};
}

} // namespace

TEST_P(CondominiumListTest, FiltersByFieldAndState)
{
    // The States triple is ticked in the order active, inactive, under construction, as {false,
    // true, true} returning B2 (state 3) and C3 (state 1) shows; a default-built States ticks only
    // active.
    const CondominiumList::States active;
    const CondominiumList::States all{true, true, true};
    const CondominiumList::States none{false, false, false};
    EXPECT_EQ(codes(filter(ListField::Nome, lists::Condition::Parte, QString()), active), (QStringList{"A1", "D4"}));
    // Parte matches a substring with case ignored: "sol" finds Sol Nascente and Alto do Sol.
    EXPECT_EQ(codes(filter(ListField::Nome, lists::Condition::Parte, QStringLiteral("sol")), all), (QStringList{"A1", "D4"}));
    EXPECT_EQ(codes(filter(ListField::Codigo, lists::Condition::GreaterOrEqual, QStringLiteral("B2")), all),
              (QStringList{"B2", "C3", "D4"}));
    // The Gestor field matches the manager's name, not the stored code 7; even with an empty value
    // it drops A1, which has no manager.
    EXPECT_EQ(codes(filter(ListField::Gestor, lists::Condition::Parte, QStringLiteral("ana")), all), (QStringList{"B2", "D4"}));
    EXPECT_EQ(codes(filter(ListField::Gestor, lists::Condition::Parte, QString()), active), QStringList{"D4"});
    EXPECT_EQ(codes(filter(ListField::Nome, lists::Condition::Parte, QString()), {false, true, true}),
              (QStringList{"B2", "C3"}));
    // With no state ticked the field filter is not applied and the state is the stored code.
    EXPECT_EQ(codes(filter(ListField::Nome, lists::Condition::Equal, QStringLiteral("nada")), none).size(), 4);
    // With nothing ticked the estado field holds the raw stored code, "2" for A1; once states are
    // ticked it holds the state's text.
    const auto raw = CondominiumList::search(db(), filter(ListField::Codigo, lists::Condition::Parte, QString()), none,
                                             Sort::Codigo, 0);
    EXPECT_EQ(raw[0].estado, QStringLiteral("2"));
    const auto texts = CondominiumList::search(db(), filter(ListField::Codigo, lists::Condition::Parte, QString()), all,
                                               Sort::Codigo, 0);
    EXPECT_EQ(texts[0].estado, QStringLiteral("Activo"));
    EXPECT_EQ(texts[1].estado, QStringLiteral("Inactivo"));
    EXPECT_EQ(texts[2].estado, QStringLiteral("Construção"));
}

TEST_P(CondominiumListTest, SortsByTheBoldLabel)
{
    const CondominiumList::States all{true, true, true};
    const auto f = filter(ListField::Codigo, lists::Condition::Parte, QString());
    // Name order is Alto do Sol, Lua Cheia, Mar Azul, Sol Nascente; state order sorts the stored
    // codes 1, 2, 2, 3, with A1 and D4 tied and left in code order.
    EXPECT_EQ(codes(f, all, Sort::Nome), (QStringList{"D4", "B2", "C3", "A1"}));
    EXPECT_EQ(codes(f, all, Sort::Zonas).last(), QStringLiteral("A1"));
    EXPECT_EQ(codes(f, all, Sort::Estado), (QStringList{"C3", "A1", "D4", "B2"}));
    // reportOrder gives the sort letter that the list report reads from the settings row.
    EXPECT_EQ(CondominiumList::reportOrder(Sort::Nome), QStringLiteral("N"));
    EXPECT_EQ(CondominiumList::reportOrder(Sort::Exercicio), QStringLiteral("P"));
}

TEST_P(CondominiumListTest, ClientsExportWritesWhatTheListShows)
{
    // A1 gets a name with double quotes and a semicolon and an address with a semicolon and a CR
    // LF, the characters the export has to neutralise.
    db().exec(QStringLiteral("UPDATE TCondominio SET Nome = ?, Morada = ?, NContribuinte = '501234567' "
                             "WHERE CodCondominio = 'A1'"),
              {QStringLiteral("Sol \"Nascente\"; Lote 2"), QStringLiteral("Rua A; 1\r\nLisboa")});
    // The same account is A1's main account and a non-main account of D4; only the main one
    // supplies a NIB, so D4's line ends empty.
    const auto account = db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, NIB) VALUES ('BX', '000700001234')"),
                                     {}, QStringLiteral("CodConta"));
    db().exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES ('A1', ?, 1)"),
              {account});
    db().exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES ('D4', ?, 0)"),
              {account});

    // An empty name filter with default states keeps the active A1 and D4, in code order.
    const auto clients = CondominiumList::clients(db(), filter(ListField::Nome, lists::Condition::Parte, QString()), {}, Sort::Codigo);
    ASSERT_EQ(clients.size(), 2u);
    const QByteArray file = CondominiumList::clientsFile(clients);
    const QStringList lines = QString::fromUtf8(file).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // title, two clients, and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], QStringLiteral("CLIENTES"));
    // Fields are name;tax number;address;NIB: double quotes become single quotes, ";" becomes ","
    // and the CR LF in the address becomes one space.
    EXPECT_EQ(lines[1], QStringLiteral("Sol 'Nascente', Lote 2;501234567;Rua A, 1 Lisboa;000700001234"));
    EXPECT_EQ(lines[2], QStringLiteral("Alto do Sol;;;"));
    EXPECT_TRUE(lines[3].isEmpty());
    // Every line feed in the file belongs to a CR LF pair.
    EXPECT_EQ(file.count('\n'), file.count("\r\n"));
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(lines[i].count(QLatin1Char(';')), 3);
    // The file name is Clientes followed by year, month, day, hour and minute: 9 March 2024 at
    // 14:05 gives 202403091405.
    EXPECT_EQ(CondominiumList::clientsFileName(QDateTime(QDate(2024, 3, 9), QTime(14, 5))),
              QStringLiteral("Clientes202403091405.txt"));
    // A filter that matches nothing gives an empty client list.
    EXPECT_TRUE(CondominiumList::clients(db(), filter(ListField::Nome, lists::Condition::Equal, QStringLiteral("x")), {},
                                         Sort::Codigo)
                    .empty());
}

// Every field is cleaned alike: a ";" or a line break in the tax number or
// the NIB (their boxes take any characters) never adds a field or a line.
TEST_P(CondominiumListTest, ClientsExportCleansEveryFieldAlike)
{
    // Each field gets a different mix of ";", a lone CR, a lone LF, CR LF and quotes, to show that
    // one cleaning rule applies to all four.
    db().exec(QStringLiteral("UPDATE TCondominio SET Nome = ?, Morada = ?, NContribuinte = ? WHERE CodCondominio = 'A1'"),
              {QStringLiteral("Sol;\r\nNascente"), QStringLiteral("Rua\r;\"B\""), QStringLiteral("50;12\n34\r\n5")});
    const auto account = db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, NIB) VALUES ('BX', ?)"),
                                     {QStringLiteral("0007;0001\r\n\"9\"\n")}, QStringLiteral("CodConta"));
    db().exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES ('A1', ?, 1)"),
              {account});
    const auto clients = CondominiumList::clients(db(), filter(ListField::Codigo, lists::Condition::Equal, QStringLiteral("A1")),
                                                  {}, Sort::Codigo);
    ASSERT_EQ(clients.size(), 1u);
    const QStringList lines = QString::fromUtf8(CondominiumList::clientsFile(clients)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    // Four fields on the line show that no ";" survived inside a field.
    EXPECT_EQ(lines[1].split(QLatin1Char(';')).size(), 4) << lines[1].toStdString();
    EXPECT_FALSE(lines[1].contains(QLatin1Char('\r')) || lines[1].contains(QLatin1Char('\n')));
    // Worked through: "50;12\n34\r\n5" becomes "50,12 34 5", so a lone LF and a CR LF pair each
    // become one space; "Rua\r;\"B\"" becomes "Rua ,'B'", a lone CR also becoming a space.
    EXPECT_EQ(lines[1], QStringLiteral("Sol, Nascente;50,12 34 5;Rua ,'B';0007,0001 '9' "));
}

LUMIRO_BOTH_ENGINES(CondominiumListTest);
