// The letter texts on both engines: unique names without regard to case or
// accents, trimmed texts, the filter with any typed text, the picker's
// preset, the rights on "Texto" and a text gone meanwhile.
#include "correspondence/LetterTexts.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;
using records::Mode;

namespace {

// The counts and the stored reads go to the database directly, so the checks do not depend on the
// form that was saved.
class LetterTextsTest : public test::EngineTest {
protected:
    // Inserts with key 0 and returns the key the Result reports; a refused insert fails the test,
    // naming the text.
    std::int64_t add(const QString& name, const QString& inicial = {}, const QString& final = {})
    {
        const records::Result r = LetterTexts::save(session(), Mode::Insert, {0, name, inicial, final});
        EXPECT_TRUE(r.isDone()) << name.toStdString();
        return r.key.toLongLong();
    }
    // The read is dereferenced, so the key must still exist.
    LetterTextForm stored(std::int64_t key)
    {
        return LetterTexts::show(*records::LookupRecord::read(db(), textos(), key));
    }
    QStringList listed(lists::Condition c, const QString& value)
    {
        QStringList out;
        for (const QStringList& r : LetterTexts::rows(db(), true, c, value))
            out << r.at(1);
        return out;
    }
    int count() { return int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TTextos")).toInt()); }
};

} // namespace

TEST_P(LetterTextsTest, ANameIsUniqueWithoutRegardToCaseOrAccentsAndTheRowOnScreenIsLeftOut)
{
    const std::int64_t cobranca = add(QStringLiteral("Cobrança 2"));
    const std::int64_t aviso = add(QStringLiteral("Aviso"));
    // A clash gives this text id and points at the name field.
    const records::Refusal repeated{txt::NomeDeTextoJaExistenteNao, LetterTextField::Nome};

    // Aviso renamed to COBRANÇA 2 clashes with Cobrança 2, which differs only in capitals.
    LetterTextForm renamed{aviso, QStringLiteral("COBRANÇA 2"), {}, {}};
    EXPECT_EQ(LetterTexts::validate(db(), renamed), repeated);
    EXPECT_EQ(LetterTexts::save(session(), Mode::Alter, renamed), records::Result::refused(repeated));
    EXPECT_EQ(stored(aviso).nome, QStringLiteral("Aviso"));
    // On insert the blanks are trimmed before comparing, so " cobrança 2 " clashes too.
    EXPECT_EQ(LetterTexts::save(session(), Mode::Insert, {0, QStringLiteral(" cobrança 2 "), {}, {}}),
              records::Result::refused(repeated));

    // Its own name, in other capitals, is kept.
    const LetterTextForm own{cobranca, QStringLiteral("COBRANÇA 2"), QStringLiteral("Exmo."), {}};
    EXPECT_EQ(LetterTexts::validate(db(), own), records::Refusal());
    EXPECT_TRUE(LetterTexts::save(session(), Mode::Alter, own).isDone());
    EXPECT_EQ(stored(cobranca).nome, QStringLiteral("COBRANÇA 2"));

    // A name of blanks counts as empty and is refused even when a text is given.
    EXPECT_EQ(LetterTexts::validate(db(), {0, QStringLiteral("   "), QStringLiteral("x"), {}}),
              records::Refusal(txt::NomeDeTextoEDePreenchimento, LetterTextField::Nome));
    EXPECT_EQ(count(), 2);
}

TEST_P(LetterTextsTest, TheNameAndBothTextsAreStoredTrimmed)
{
    // Blanks and line breaks at both ends go; the line break inside the final text stays.
    const std::int64_t key = add(QStringLiteral(" Aviso final "), QStringLiteral("\n  Vimos lembrar  \n"),
                                 QStringLiteral("  Com os melhores cumprimentos,\nA administração  "));
    const LetterTextForm f = stored(key);
    EXPECT_EQ(f.nome, QStringLiteral("Aviso final"));
    EXPECT_EQ(f.textoInicial, QStringLiteral("Vimos lembrar"));
    EXPECT_EQ(f.textoFinal, QStringLiteral("Com os melhores cumprimentos,\nA administração"));
    // The letters find it by name, in any capitals.
    const auto found = LetterTexts::byName(db(), QStringLiteral("AVISO FINAL "));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->codTexto, key);
    EXPECT_FALSE(LetterTexts::byName(db(), QStringLiteral("Aviso")).has_value());
    EXPECT_FALSE(LetterTexts::byName(db(), QString()).has_value());
}

TEST_P(LetterTextsTest, TheFilterTakesAnyTypedTextAsItsValue)
{
    for (const char* n : {"Texto d'Ouro", "Cobrança", "Desconto 10%", "Aviso_1", "Aviso 1", "Última"})
        add(QString::fromUtf8(n));
    struct Case {
        lists::Condition condition;
        QString value;
        QStringList expected;
    };
    // "%" matches only the name with a percent sign and "_" matches Aviso_1 but not Aviso 1, so
    // wildcards count as plain characters; "ÚLT" finds Última across accented capitals.
    const Case cases[] = {
        {lists::Condition::Parte, QStringLiteral("d'Ouro"), {"Texto d'Ouro"}},
        {lists::Condition::Equal, QStringLiteral("texto d'ouro"), {"Texto d'Ouro"}},
        {lists::Condition::Parte, QStringLiteral("%"), {"Desconto 10%"}},
        {lists::Condition::Parte, QStringLiteral("_"), {"Aviso_1"}},
        {lists::Condition::Parte, QStringLiteral("ÚLT"), {"Última"}},
        {lists::Condition::NotEqual, QStringLiteral("cobrança"),
         {"Aviso 1", "Aviso_1", "Desconto 10%", "Texto d'Ouro", "Última"}},
    };
    for (const Case& c : cases) {
        QStringList got = listed(c.condition, c.value);
        // Both sides are sorted, since these cases do not check row order.
        got.sort(Qt::CaseInsensitive);
        QStringList expected = c.expected;
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, expected) << c.value.toStdString();
    }
    // The names of the combos, in name order.
    const QStringList names = LetterTexts::names(db());
    // In name order the blank of "Aviso 1" sorts before the underscore of "Aviso_1".
    EXPECT_EQ(names.size(), 6);
    EXPECT_EQ(names.first(), QStringLiteral("Aviso 1"));
    EXPECT_LT(names.indexOf(QStringLiteral("Cobrança")), names.indexOf(QStringLiteral("Desconto 10%")));
}

TEST_P(LetterTextsTest, EveryWriteNeedsTheUsersRightOnTexto)
{
    const std::int64_t key = add(QStringLiteral("Aviso"));
    const QString user = session().userCode;
    const records::Refusal noRight(txt::OUtilizadorNaoTemPermissaoPara_11555);
    // One rights setting refuses the insert, writing nothing; the next refuses both alter and
    // remove.
    test::setRights(db(), user, QStringLiteral("Texto"), 1, 1, 0, 1);
    EXPECT_EQ(LetterTexts::save(session(), Mode::Insert, {0, QStringLiteral("Novo"), {}, {}}),
              records::Result::refused(noRight));
    EXPECT_EQ(count(), 1);
    test::setRights(db(), user, QStringLiteral("Texto"), 1, 0, 1, 0);
    EXPECT_EQ(LetterTexts::save(session(), Mode::Alter, {key, QStringLiteral("Outro"), {}, {}}),
              records::Result::refused(noRight));
    EXPECT_EQ(LetterTexts::remove(session(), key), records::Result::refused(noRight));
    EXPECT_EQ(stored(key).nome, QStringLiteral("Aviso"));
    // With no rights row for Texto at all, the refusal becomes RegistoInexistente, and still
    // nothing is inserted.
    db().exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ? AND Menu = ?"), {user, QStringLiteral("Texto")});
    EXPECT_EQ(LetterTexts::save(session(), Mode::Insert, {0, QStringLiteral("Novo"), {}, {}}).refusal.textId,
              txt::RegistoInexistente);
    EXPECT_EQ(count(), 1);
}

TEST_P(LetterTextsTest, ATextGoneMeanwhileIsReportedMissing)
{
    const std::int64_t key = add(QStringLiteral("Aviso"));
    // The row vanishes behind the form, so alter and remove both report TextoInexistente, and the
    // alter does not insert it again.
    db().exec(QStringLiteral("DELETE FROM TTextos WHERE CodTexto = ?"), {key});
    const records::Result missing = records::Result::missing(txt::TextoInexistente);
    EXPECT_EQ(LetterTexts::save(session(), Mode::Alter, {key, QStringLiteral("Aviso"), {}, {}}), missing);
    EXPECT_EQ(LetterTexts::remove(session(), key), missing);
    EXPECT_EQ(count(), 0);
}

LUMIRO_BOTH_ENGINES(LetterTextsTest);

TEST(LetterTexts, ThePickerPresetsTheServedCombosTextOrListsEveryText)
{
    // Combo text is trimmed and preset as an exact match on field 0; a blank combo gives a part
    // match on an empty value.
    const lists::Filter preset = LetterTexts::pickerFilter(QStringLiteral("  Cobrança 2 "));
    EXPECT_EQ(preset.field, 0);
    EXPECT_EQ(preset.condition, lists::Condition::Equal);
    EXPECT_EQ(preset.value, QStringLiteral("Cobrança 2"));
    const lists::Filter every = LetterTexts::pickerFilter(QStringLiteral("  "));
    EXPECT_EQ(every.field, 0);
    EXPECT_EQ(every.condition, lists::Condition::Parte);
    EXPECT_EQ(every.value, QString());
}
