// The equipment register on both engines: the code, the required boxes in
// order, dates, the keys of the type, zone and supplier boxes, deletions
// refused while an occurrence names the item, and the rights at the write.
#include "core/Formats.h"
#include "core/TextIds.h"
#include "occurrences/Equipment.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;
using records::Mode;

namespace {

// Fixture run on each engine; seed() gives three condominiums, two same-named zones in different
// condominiums, one equipment type and two same-named suppliers, and records their generated keys
// for the expectations.
class EquipmentTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"));
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Mar"));
        // C3 gets an extra argument; the condominium check later refuses "C3 - Fechado" with
        // CondominioInexistente_10446 even though its row exists.
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Fechado"), QStringLiteral("3"));
        // Both zones are called "Garagem", so a saved item's zone can only be told apart by its
        // condominium: B2 yields zonaB_ and A1 yields zonaA_.
        zonaA_ = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Garagem"));
        zonaB_ = test::addZone(db(), QStringLiteral("B2"), QStringLiteral("Garagem"));
        // The one type row; item()'s tipo text "Bomba" must resolve to this key on save.
        bomba_ = test::RowBuilder(QStringLiteral("TTipoEquipamento"))
                     .set(QStringLiteral("Descricao"), "Bomba")
                     .insert(db(), QStringLiteral("idTipoEquipamento"));
        // Two suppliers share the name "Tubos Lda", so only the key put in codFornecedor can say
        // which one the item names.
        for (std::int64_t* key : {&tubos1_, &tubos2_})
            *key = test::RowBuilder(QStringLiteral("TFornecedor"))
                       .set(QStringLiteral("Nome"), "Tubos Lda")
                       .insert(db(), QStringLiteral("CodFornecedor"));
    }
    // A form that passes every required check: code, name, type and a condominium in the "code -
    // name" form, on top of what empty(today_) fills.
    EquipmentForm item(const char* code)
    {
        EquipmentForm f = EquipmentRecord::empty(today_);
        f.codigo = QString::fromLatin1(code);
        f.nome = QStringLiteral("Bomba de água");
        f.tipo = QStringLiteral("Bomba");
        f.condominio = QStringLiteral("B2 - Mar");
        return f;
    }
    // Dereferences the query result unchecked, so callers must ask only for codes known to be
    // stored.
    db::Row row(const QString& code)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM TEquipamento WHERE CodEquipamento = ?"), {code});
    }
    // A fixed day, so that the start date empty() puts in the form can be compared exactly.
    const QDate today_{2025, 6, 10};
    std::int64_t zonaA_ = 0, zonaB_ = 0, bomba_ = 0, tubos1_ = 0, tubos2_ = 0;
};

} // namespace

TEST_P(EquipmentTest, AnItemIsStoredByItsTrimmedCodeOnce)
{
    // The trailing space must be trimmed: the save reports and stores "EQ-7".
    EquipmentForm f = item("EQ-7 ");
    f.zona = QStringLiteral("Garagem");
    f.codFornecedor = tubos2_;
    f.fornecedor = QStringLiteral("Tubos Lda");
    // A mask with no digits counts as no date; it is stored as NULL and read back as
    // dataMascara(QDate()).
    f.dataAquisicao = QStringLiteral("__-__-____");
    // Mask indices start at zero: index 1 sets the Fevereiro column and index 10 sets Novembro,
    // while Marco (index 2) stays 0.
    f.meses.set(1, true);
    f.meses.set(10, true);
    // Surrounding spaces and the newline are stripped before storing.
    f.obs = QStringLiteral(" Revisão anual \n");
    // The ticked supplier is tubos2_, not the first "Tubos Lda", so the stored CodFornecedor shows
    // the key wins over the name.
    ASSERT_EQ(EquipmentRecord::save(session(), Mode::Insert, f), records::Result::done(QStringLiteral("EQ-7")));
    const db::Row r = row(QStringLiteral("EQ-7"));
    EXPECT_EQ(r.text(u"CodCondominio"), QStringLiteral("B2"));
    EXPECT_EQ(r.integer(u"idTipoEquipamento"), bomba_);
    // The zone of that name in the item's condominium; the supplier chosen
    // among two of one name.
    EXPECT_EQ(r.integer(u"CodZona"), zonaB_);
    EXPECT_EQ(r.integer(u"CodFornecedor"), tubos2_);
    EXPECT_TRUE(r[u"DataAquisicao"].isNull());
    // DataIManutencao comes from the start date that empty(today_) put in the form.
    EXPECT_EQ(r.date(u"DataIManutencao"), today_);
    EXPECT_EQ(r.integer(u"Fevereiro"), 1);
    EXPECT_EQ(r.integer(u"Novembro"), 1);
    EXPECT_EQ(r.integer(u"Marco"), 0);
    EXPECT_EQ(r.text(u"Obs"), QStringLiteral("Revisão anual"));

    const EquipmentForm shown = *EquipmentRecord::read(db(), QStringLiteral("EQ-7"));
    EXPECT_EQ(shown.codigo, QStringLiteral("EQ-7"));
    EXPECT_EQ(shown.condominio, QStringLiteral("B2 - Mar"));
    EXPECT_EQ(shown.codZona, zonaB_);
    EXPECT_EQ(shown.codFornecedor, tubos2_);
    EXPECT_EQ(shown.dataAquisicao, formats::dataMascara(QDate()));
    EXPECT_EQ(shown.meses, f.meses);

    // "EQ-7" with no space clashes with the trimmed stored code, so the second insert is refused
    // on the Codigo box.
    const records::Refusal taken = records::Refusal::informing(txt::EsteCodigoJaSeEncontraAssociado, EquipmentField::Codigo);
    EXPECT_EQ(EquipmentRecord::save(session(), Mode::Insert, item("EQ-7")), records::Result::refused(taken));
    // Altered under its code; a zone of another condominium is not taken.
    EquipmentForm altered = shown;
    // Only the condominium changes; the zone text "Garagem" is resolved again within A1.
    altered.condominio = QStringLiteral("A1 - Jardins");
    ASSERT_TRUE(EquipmentRecord::save(session(), Mode::Alter, altered).isDone());
    EXPECT_EQ(row(QStringLiteral("EQ-7")).integer(u"CodZona"), zonaA_);
    // One row after the alter: it updated EQ-7 in place rather than adding a row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TEquipamento")).toInt(), 1);
}

// Each case also blanks a box that is checked later, so the refusal shown proves the order. For
// example, "code" clears both code and name, yet Codigo is what gets refused.
TEST_P(EquipmentTest, TheSavesChecksInOrder)
{
    struct Case {
        const char* name;
        std::function<void(EquipmentForm&)> change;
        records::Refusal expected;
    };
    using F = EquipmentField;
    const Case cases[] = {
        {"code", [](EquipmentForm& f) { f.codigo = QStringLiteral(" "); f.nome.clear(); },
         {txt::CodigoEObrigatorio, F::Codigo}},
        {"name", [](EquipmentForm& f) { f.nome.clear(); f.tipo.clear(); }, {txt::NomeEObrigatorio, F::Nome}},
        {"type", [](EquipmentForm& f) { f.tipo = QStringLiteral(" "); f.condominio.clear(); },
         {txt::TipoDeEquipamentoEObrigatorio, F::Tipo}},
        {"condominium", [](EquipmentForm& f) { f.condominio.clear(); }, {txt::CondominioEObrigatorio, F::Condominio}},
        {"date", [](EquipmentForm& f) { f.dataInicio = QStringLiteral("31-02-2025"); }, {txt::DataInvalida, F::DataInicio}},
    };
    for (const Case& c : cases) {
        EquipmentForm f = item("EQ-1");
        c.change(f);
        EXPECT_EQ(EquipmentRecord::save(session(), Mode::Insert, f), records::Result::refused(c.expected)) << c.name;
    }
    // No case stored anything.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TEquipamento")).toInt(), 0);

    // The lists' checks when left.
    EXPECT_FALSE(EquipmentRecord::checkCondominium(db(), QStringLiteral(" b2 - mar ")));
    EXPECT_EQ(EquipmentRecord::checkCondominium(db(), QStringLiteral("C3 - Fechado")).textId, txt::CondominioInexistente_10446);
    // Zone names match regardless of case, within the given condominium.
    EXPECT_FALSE(EquipmentRecord::checkZone(db(), QStringLiteral("A1 - Jardins"), QStringLiteral("garagem")));
    EXPECT_EQ(EquipmentRecord::checkZone(db(), QStringLiteral("A1 - Jardins"), QStringLiteral("Cave")).textId, txt::ZonaInexistente);
    EXPECT_EQ(EquipmentRecord::checkSupplier(db(), QStringLiteral("Outro")).textId, txt::FornecedorInexistente);
    // An empty date mask passes the date check, since the box is optional.
    EXPECT_FALSE(EquipmentRecord::checkDate(QStringLiteral("__-__-____"), EquipmentField::DataAquisicao));
}

TEST_P(EquipmentTest, AnItemNamedByAnOccurrenceIsKept)
{
    ASSERT_TRUE(EquipmentRecord::save(session(), Mode::Insert, item("EQ-1")).isDone());
    ASSERT_TRUE(EquipmentRecord::save(session(), Mode::Insert, item("EQ-2")).isDone());
    // An occurrence row naming EQ-1 is enough to block its removal.
    test::RowBuilder(QStringLiteral("TOcorrencia")).set(QStringLiteral("CodEquipamento"), "EQ-1").insert(db());
    const records::Result refused = EquipmentRecord::remove(session(), QStringLiteral("EQ-1"));
    EXPECT_EQ(refused, records::Result::refused(records::Refusal(txt::ExistemOcorrenciasComEsteEquipamento)));
    // The deletion text for reason 0 is this exact message.
    EXPECT_EQ(EquipmentRecord::deletionText(0),
              QStringLiteral("Existem ocorrências com este equipamento associado!\n Não pode ser eliminada! !"));
    EXPECT_TRUE(EquipmentRecord::remove(session(), QStringLiteral("EQ-2")).isDone());
    // Removing an item that is already gone answers missing, not refused.
    EXPECT_EQ(EquipmentRecord::remove(session(), QStringLiteral("EQ-2")), records::Result::missing(txt::RegistoInexistente));
    EXPECT_TRUE(EquipmentRecord::read(db(), QStringLiteral("EQ-1")));

    // Each write needs its right on "Equipamentos".
    test::addUser(db(), QStringLiteral("07"), QStringLiteral("Leitor"), 1);
    // These four flags leave user 07 able to alter but not to insert or remove, as the three
    // writes below show.
    test::setRights(db(), QStringLiteral("07"), QStringLiteral("Equipamentos"), 1, 1, 0, 0);
    // From here on every write is checked against user 07's rights.
    session().userCode = QStringLiteral("07");
    const records::Result noRight = records::Result::refused(records::Refusal(txt::OUtilizadorNaoTemPermissaoPara_11555));
    EXPECT_EQ(EquipmentRecord::save(session(), Mode::Insert, item("EQ-3")), noRight);
    EXPECT_EQ(EquipmentRecord::remove(session(), QStringLiteral("EQ-1")), noRight);
    // Altering EQ-1 under the same user is done, so only insert and remove are denied.
    EXPECT_TRUE(EquipmentRecord::save(session(), Mode::Alter, *EquipmentRecord::read(db(), QStringLiteral("EQ-1"))).isDone());
}

// Instantiates this fixture's parameterised tests, on each engine.
LUMIRO_BOTH_ENGINES(EquipmentTest);

TEST_P(EquipmentTest, TheListFiltersByEachOfItsFields)
{
    // The apostrophe in the name tests that a filter value with a quote is matched as text.
    test::addCondominium(db(), QStringLiteral("V9"), QStringLiteral("Vale d'Ouro"));
    const auto add = [this](const char* code, const char* name, const char* cond) {
        EquipmentForm f = item(code);
        f.nome = QString::fromUtf8(name);
        f.condominio = QString::fromLatin1(cond);
        ASSERT_TRUE(EquipmentRecord::save(session(), Mode::Insert, f).isDone());
    };
    add("E1", "Bomba de água", "A1 - Jardins");
    // The name after "V9" is not V9's, yet the save is done, so this row gets condominium V9.
    add("E2", "BOMBA SUBMERSÍVEL", "V9 - x");
    add("E3", "Elevador", "B2 - Mar");
    // An item whose type and condominium rows are gone is still listed.
    db().exec(QStringLiteral("UPDATE TEquipamento SET idTipoEquipamento = 99, CodCondominio = 'ZZ' WHERE CodEquipamento = 'E3'"));
    const lists::Columns& c = equipmentColumns();
    struct Case {
        int field;
        lists::Condition condition;
        const char* value;
        QStringList expected;
    };
    const Case cases[] = {
        {1, lists::Condition::Parte, "bomba", {"E1", "E2"}},
        {4, lists::Condition::Equal, "Vale d'Ouro", {"E2"}},
        {3, lists::Condition::Greater, "A1", {"V9"}},
        {2, lists::Condition::Parte, "", {"E1", "E2"}},
    };
    for (const Case& k : cases) {
        QStringList got;
        for (const QStringList& r : c.rows(db(), c.query(lists::Filter{k.field, k.condition, QString::fromUtf8(k.value)}), 1))
            got << (k.field == 3 ? r.at(4) : r.at(0));
        EXPECT_EQ(got, k.expected) << k.value;
    }
    const auto all = c.rows(db(), c.query(), 1);
    ASSERT_EQ(all.size(), 3u);
    // E3 comes last, with its code twice, its name, and empty columns where the missing rows would
    // be.
    EXPECT_EQ(all.back(), QStringList({"E3", "E3", "Elevador", "", "", ""}));
}
