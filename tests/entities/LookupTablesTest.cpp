// The lookup registers on both engines: the list's filter, the duplicate and
// required names, the references that keep a row, and a failing deletion.
#include "core/LookupRecord.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "entities/Lookups.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using records::LookupRecord;
using records::Mode;

namespace {

// Fixture for the generic lookup registers. Each lookup is passed in, so the same helpers serve
// states, types and account types.
class LookupTablesTest : public test::EngineTest {
protected:
    // Inserts with key 0 for a new row, expects success and returns the key read from the result's
    // text.
    std::int64_t add(const records::Lookup& lookup, const QString& name)
    {
        const records::Result r = LookupRecord::save(session(), lookup, Mode::Insert, 0, name);
        EXPECT_TRUE(r.isDone()) << name.toStdString();
        return r.key.toLongLong();
    }
    // Lists with the filter on and returns column 1, the name.
    QStringList names(const records::Lookup& lookup, lists::Condition c, const QString& value)
    {
        QStringList out;
        for (const QStringList& row : LookupRecord::rows(db(), lookup, true, c, value))
            out << row.at(1);
        return out;
    }
    bool exists(const records::Lookup& lookup, std::int64_t key) { return LookupRecord::read(db(), lookup, key).has_value(); }
};

} // namespace

TEST_P(LookupTablesTest, TheFilterComparesWithoutRegardToCaseAndTakesAnyText)
{
    const records::Lookup& estados = entities::estadosContencioso();
    // These names mix case, accented capitals and a quote.
    for (const char* n : {"ABC", "Xabcy", "AÇÃO", "Injunção", "d'Água"})
        add(estados, QString::fromUtf8(n));
    struct Case {
        lists::Condition condition;
        QString value;
        QStringList expected;
    };
    // "abc" with Parte matches inside a name, while Equal needs the whole name. "ação" equals
    // "AÇÃO". A value with a quote matches as text, and Equal on "d'Á" finds nothing.
    const Case cases[] = {
        {lists::Condition::Parte, QStringLiteral("abc"), {"ABC", "Xabcy"}},
        {lists::Condition::Equal, QStringLiteral("abc"), {"ABC"}},
        {lists::Condition::Equal, QStringLiteral("ação"), {"AÇÃO"}},
        {lists::Condition::Parte, QStringLiteral("d'Á"), {"d'Água"}},
        {lists::Condition::Equal, QStringLiteral("d'Á"), {}},
        {lists::Condition::Parte, QString(), {"ABC", "AÇÃO", "d'Água", "Injunção", "Xabcy"}},
    };
    // Both lists are sorted the same way, so only the set of rows is compared.
    for (const Case& c : cases) {
        QStringList got = names(estados, c.condition, c.value);
        // The order is the engine's collation's; the filter is what is tested.
        got.sort(Qt::CaseInsensitive);
        QStringList expected = c.expected;
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, expected) << c.value.toStdString();
    }
    // No field: every row, also one without a name.
    db().exec(QStringLiteral("INSERT INTO TEstadoContenc (Nome) VALUES (NULL)"));
    // With the filter off, all six rows come back. With it on and an empty value, the Null name is
    // not matched, leaving five.
    EXPECT_EQ(LookupRecord::rows(db(), estados, false, lists::Condition::Parte, QString()).size(), 6u);
    EXPECT_EQ(names(estados, lists::Condition::Parte, QString()).size(), 5);
}

TEST_P(LookupTablesTest, NamesAreStoredTrimmedAndNeverRepeated)
{
    const records::Lookup& estados = entities::estadosContencioso();
    const std::int64_t agua = add(estados, QStringLiteral("ÁGUA"));
    // Names are stored trimmed: "  Luz " becomes "Luz".
    const std::int64_t luz = add(estados, QStringLiteral("  Luz "));
    EXPECT_EQ(LookupRecord::read(db(), estados, luz)->text(u"Nome"), QStringLiteral("Luz"));

    const records::Refusal repeated{txt::NomeJaExistenteNaoEPermitido, records::LookupField::Nome};
    // The last argument is the key of the row being edited, 0 for a new one. checkName, validate
    // and save give the same refusal.
    EXPECT_EQ(LookupRecord::checkName(db(), estados, QStringLiteral(" Água "), 0), repeated);
    EXPECT_EQ(LookupRecord::validate(db(), estados, QStringLiteral(" Água "), 0), repeated);
    EXPECT_EQ(LookupRecord::save(session(), estados, Mode::Insert, 0, QStringLiteral(" Água ")),
              records::Result::refused(repeated));
    // Renamed to its own name in other letters, or to another row's.
    EXPECT_TRUE(LookupRecord::save(session(), estados, Mode::Alter, agua, QStringLiteral("Água")).isDone());
    EXPECT_EQ(LookupRecord::save(session(), estados, Mode::Alter, luz, QStringLiteral("água")).refusal, repeated);
    // A name of only blanks is refused as required.
    EXPECT_EQ(LookupRecord::validate(db(), estados, QStringLiteral("   "), 0),
              records::Refusal(txt::NomeEDePreenchimentoObrigatorio, records::LookupField::Nome));
    // The types speak of descriptions.
    add(entities::tipos(), QStringLiteral("Banco"));
    // Types are checked like the others, but their texts speak of a description.
    EXPECT_EQ(LookupRecord::validate(db(), entities::tipos(), QStringLiteral("BANCO"), 0).textId,
              txt::DescricaoJaExistenteNaoEPermitido_10700);
    EXPECT_EQ(LookupRecord::validate(db(), entities::tipos(), QString(), 0).textId,
              txt::DescricaoEDePreenchimentoObrigatorio);

    // A row gone meanwhile.
    db().exec(QStringLiteral("DELETE FROM TEstadoContenc WHERE CodEstadoContenc = ?"), {luz});
    // Both altering and removing a gone row report it missing with the lookup's own text.
    EXPECT_EQ(LookupRecord::save(session(), estados, Mode::Alter, luz, QStringLiteral("Gás")),
              records::Result::missing(txt::EstadoDeContenciosoInexistente));
    EXPECT_EQ(LookupRecord::remove(session(), estados, luz), records::Result::missing(txt::EstadoDeContenciosoInexistente));
}

TEST_P(LookupTablesTest, ARowHeldElsewhereIsNotDeleted)
{
    const records::Lookup& tipos = entities::tipos();
    const std::int64_t contacto = add(tipos, QStringLiteral("Construtor civil"));
    const std::int64_t pagador = add(tipos, QStringLiteral("Senhorio"));
    const std::int64_t fornecedor = add(tipos, QStringLiteral("Canalizador"));
    const std::int64_t livre = add(tipos, QStringLiteral("Livre"));
    // One type each is held by a contact, a payer and a third party.
    test::RowBuilder(QStringLiteral("TContacto")).set(QStringLiteral("Nome"), "Obras Lda").set(QStringLiteral("CodTipo"), contacto).insert(db());
    test::RowBuilder(QStringLiteral("TPagador")).set(QStringLiteral("Nome"), "Ana").set(QStringLiteral("CodTipo"), pagador).insert(db());
    test::RowBuilder(QStringLiteral("TFornecedor")).set(QStringLiteral("Nome"), "Tubos").set(QStringLiteral("CodTipo"), fornecedor).insert(db());

    const std::int64_t estado = add(entities::estadosContencioso(), QStringLiteral("Em tribunal"));
    // A fraction holds the contentious state.
    test::addFraction(db(), "A1", {.codigo = "   1", .codEstadoContenc = estado});
    // Seeded account types 1 to 4; an account of any condominium holds 4.
    test::RowBuilder(QStringLiteral("TConta")).set(QStringLiteral("Banco"), "BPI").set(QStringLiteral("CodTipoConta"), 4).insert(db());

    struct Case {
        const records::Lookup* lookup;
        std::int64_t key;
        int reason;
    };
    // Each case pairs a held row with the reason that refuses its deletion.
    const Case cases[] = {
        {&tipos, contacto, txt::ExistemContactoComEsteTipoAssociado},
        {&entities::estadosContencioso(), estado, txt::ExistemFraccoesComEsteEstadoDe},
        {&entities::tiposConta(), 4, txt::ExistemContasComEsteTipoDe},
    };
    for (const Case& c : cases) {
        // The refusal carries only the reason, with no field.
        EXPECT_EQ(LookupRecord::remove(session(), *c.lookup, c.key), records::Result::refused(records::Refusal(c.reason)))
            << c.key;
        // A refused row is still there.
        EXPECT_TRUE(exists(*c.lookup, c.key));
    }
    EXPECT_EQ(records::deletionRefusalText(txt::ExistemContactoComEsteTipoAssociado, 0),
              QStringLiteral("Existem contacto com este tipo associado!\n Não pode ser eliminada!"));
    // With 10000, the reason and the refusal line come from another text set, assembled through
    // texto.
    EXPECT_EQ(records::deletionRefusalText(txt::ExistemCondominosComEsteTipoAssociado, 10000),
              QStringLiteral("¡Existen condóminos con este tipo asociado!\n ") + texto(txt::NaoPodeSerEliminada, 10000));

    EXPECT_TRUE(LookupRecord::remove(session(), tipos, livre).isDone());
    EXPECT_FALSE(exists(tipos, livre));
    // Payers and third parties only show their type: they lose it, 0.
    struct Named {
        const char* table;
        const char* name;
        std::int64_t type;
    };
    // Deleting the type succeeds, and the payer's or third party's CodTipo is read back as 0.
    for (const Named& n : {Named{"TPagador", "Ana", pagador}, Named{"TFornecedor", "Tubos", fornecedor}}) {
        SCOPED_TRACE(n.table);
        EXPECT_TRUE(LookupRecord::remove(session(), tipos, n.type).isDone());
        EXPECT_FALSE(exists(tipos, n.type));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodTipo FROM %1 WHERE Nome = ?").arg(QLatin1String(n.table)),
                              {QString::fromLatin1(n.name)})
                      .toInt(),
                  0);
    }
    // Type 3 is held by no account, so it is deleted.
    EXPECT_TRUE(LookupRecord::remove(session(), entities::tiposConta(), 3).isDone());
}

TEST_P(LookupTablesTest, AnAccountTypeTakesTheNextCode)
{
    const records::Lookup& tipos = entities::tiposConta();
    const records::Result r = LookupRecord::save(session(), tipos, Mode::Insert, 0, QStringLiteral("Conta de depósitos"));
    ASSERT_TRUE(r.isDone());
    // The seeded codes are 1 to 4, so the next is 5, returned as text.
    EXPECT_EQ(r.key, QStringLiteral("5"));
    // "conta a PRAZO" is refused, so a type of that name in other letters already exists.
    EXPECT_EQ(LookupRecord::save(session(), tipos, Mode::Insert, 0, QStringLiteral("conta a PRAZO")).refusal.textId,
              txt::NomeJaExistenteNaoEPermitido);
    ASSERT_TRUE(LookupRecord::remove(session(), tipos, 5).isDone());
    // After code 5 is deleted, the next insert takes 5 again. The code follows the highest one
    // present.
    EXPECT_EQ(LookupRecord::save(session(), tipos, Mode::Insert, 0, QStringLiteral("Outra")).key, QStringLiteral("5"));
}

TEST_P(LookupTablesTest, AFailureInADeletionKeepsTheRow)
{
    const records::Lookup& estados = entities::estadosContencioso();
    const std::int64_t key = add(estados, QStringLiteral("Penhora"));
    // From here, deleting from TEstadoContenc fails inside the database.
    test::failOn(db(), QStringLiteral("BEFORE DELETE"), QStringLiteral("TEstadoContenc"));
    // The failure comes out as an exception, not a refusal.
    EXPECT_ANY_THROW(LookupRecord::remove(session(), estados, key));
    EXPECT_TRUE(exists(estados, key));
    // The row is kept and no transaction is left open.
    EXPECT_FALSE(db().inTransaction());
    test::stopFailing(db(), QStringLiteral("TEstadoContenc"));
    // Once the failure stops, the same deletion goes through.
    EXPECT_TRUE(LookupRecord::remove(session(), estados, key).isDone());
    EXPECT_FALSE(exists(estados, key));
}

// Runs every LookupTablesTest case on both engines.
LUMIRO_BOTH_ENGINES(LookupTablesTest);

TEST_P(LookupTablesTest, ATypeBoxListsEveryTypeByNameWithItsOwnKey)
{
    const std::int64_t zeta = add(entities::tipos(), QStringLiteral("Zeta"));
    const std::int64_t alfa = add(entities::tipos(), QStringLiteral("Alfa"));
    const std::int64_t meio = add(entities::tipos(), QStringLiteral("Meio"));
    // The new database's own type stays among them.
    const std::int64_t construtor =
        db().scalar(QStringLiteral("SELECT CodTipo FROM TTipo WHERE Descricao = ?"), {QStringLiteral("Construtor")}).toInt();
    using Rows = std::vector<std::pair<std::int64_t, QString>>;
    // entityTypes returns every type's key and description, sorted by description, with the seeded
    // type among the new ones.
    EXPECT_EQ(entities::entityTypes(db()), (Rows{{alfa, QStringLiteral("Alfa")},
                                                 {construtor, QStringLiteral("Construtor")},
                                                 {meio, QStringLiteral("Meio")},
                                                 {zeta, QStringLiteral("Zeta")}}));
}
