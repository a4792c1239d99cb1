/*
 * Holds the rules behind the correspondence tabs' criteria: which panels each tab offers and which
 * of them need a condominium, how a payer is matched against the payers choice, how typed payer
 * codes, digit boxes and amount bounds are read, and how each tab is reset. litigationChoices and
 * latestExercise take their data from the database. choosePayers keeps the owner's copy consistent
 * with the payers choice, and clearTab goes through it when resetting the per-fraction tab.
 */
#include "Criteria.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include <stdexcept>

namespace lumiro::correspondence {

std::vector<Panel> panelsOf(Tab tab)
{
    switch (tab) {
    case Tab::CobrancaFraccao: return {Panel::Imprimir, Panel::FicheiroMoradasCobranca, Panel::Limpar};
    case Tab::CobrancaCondomino: return {Panel::Imprimir, Panel::Limpar};
    case Tab::Circulares: return {Panel::Imprimir, Panel::Documentos, Panel::FicheiroMoradas, Panel::Limpar};
    case Tab::RegistosCtt:
        return {Panel::RegistosColectivos, Panel::RegistosIndividuais, Panel::AvisosRecepcao, Panel::Limpar};
    case Tab::DeclaracaoFR: return {Panel::Imprimir, Panel::Documentos, Panel::Limpar};
    }
    // A value outside the enum still offers Limpar.
    return {Panel::Limpar};
}

bool payerTaken(Payers payers, std::int64_t payer, std::int64_t owner, std::int64_t tenant)
{
    // A payer is present when he is the fraction's owner or its tenant: with payer 5, owner 5 and
    // tenant 9, Actuais takes him and Anteriores does not.
    const bool present = payer == owner || payer == tenant;
    switch (payers) {
    case Payers::Todas: return true;
    case Payers::Actuais: return present;
    case Payers::Anteriores: return !present;
    }
    return true;
}

std::vector<std::int64_t> readPayerCodes(const QString& commaSeparated, const QString& option)
{
    std::vector<std::int64_t> codes;
    // Empty items are skipped and each item is trimmed, so " 1,,2 " gives 1 and 2, and an empty
    // string gives no codes; a non-numeric item such as "x" throws, and the message quotes the
    // whole string.
    for (const QString& item : commaSeparated.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong code = item.trimmed().toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("valor inválido da opção \"%1\": \"%2\"").arg(option, commaSeparated).toStdString());
        codes.push_back(code);
    }
    return codes;
}

bool needsCondominium(Tab tab, Panel panel)
{
    switch (panel) {
    // Printing needs a condominium only on Circulares and DeclaracaoFR; the collection tabs check
    // their requests through their own refusal functions.
    case Panel::Imprimir: return tab == Tab::Circulares || tab == Tab::DeclaracaoFR;
    case Panel::RegistosColectivos:
    case Panel::RegistosIndividuais:
    case Panel::AvisosRecepcao:
    case Panel::FicheiroMoradasCobranca:
    case Panel::FicheiroMoradas: return true;
    case Panel::Documentos:
    case Panel::Limpar: return false;
    }
    return false;
}

std::vector<LitigationChoice> litigationChoices(db::Database& db, int languageOffset)
{
    std::vector<LitigationChoice> states;
    db.forEach(QStringLiteral("SELECT CodEstadoContenc, Nome FROM TEstadoContenc ORDER BY Nome, CodEstadoContenc"),
               {}, [&states](const db::Row& r) {
                   states.push_back({r.text(u"Nome"), {Litigation::Kind::State, r.integer(u"CodEstadoContenc")}});
                   return true;
               });
    // Without any litigation state, not even the two "all" choices are offered.
    if (states.empty())
        return {};
    std::vector<LitigationChoice> out{
        {texto(txt::TodasEmContencioso, languageOffset), {Litigation::Kind::InLitigation, 0}},
        {texto(txt::TodasSemContencioso, languageOffset), {Litigation::Kind::NotInLitigation, 0}},
    };
    out.insert(out.end(), states.begin(), states.end());
    return out;
}

Criteria Criteria::initial(const QDate& today, const QString& exercicio)
{
    Criteria c;
    c.ate1 = today;
    c.ate2 = today;
    c.exercicio6 = exercicio;
    return c;
}

bool copyToOwnerAllowed(Payers payers)
{
    return payers != Payers::Anteriores;
}

void choosePayers(Criteria& c, Payers payers)
{
    c.pagadores1 = payers;
    // Only Anteriores forces the owner's copy off; the other choices leave it as it was.
    if (!copyToOwnerAllowed(payers))
        c.copiaProprietario = false;
}

std::optional<std::int64_t> readDigits(const QString& boxText)
{
    const QString t = boxText.trimmed();
    // Only 1 to 18 ASCII digits are accepted, so toLongLong cannot overflow; a sign, a blank
    // inside the text or any other character gives no value.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

std::optional<Money> upperBound(std::int64_t typed)
{
    // A typed 0 means no upper bound.
    if (typed == 0)
        return std::nullopt;
    return Money::fromUnits(typed);
}

void clearTab(Criteria& c, Tab tab, const QDate& today)
{
    switch (tab) {
    case Tab::CobrancaFraccao:
        c.condominio1.clear();
        choosePayers(c, Payers::Todas);
        // Todas keeps whatever copy flag was set, so it is cleared explicitly here.
        c.copiaProprietario = false;
        c.desde1 = QDate();
        c.ate1 = today;
        return;
    case Tab::CobrancaCondomino:
        c.pagador2 = 0;
        c.condominio2.clear();
        c.desde2 = QDate();
        c.ate2 = today;
        return;
    case Tab::Circulares:
        c.condominio3.clear();
        c.agruparEntidades = true;
        return;
    case Tab::RegistosCtt:
        c.condominio5.clear();
        c.entidade5 = Addressee::Proprietario;
        c.agruparEntidades = true;
        c.avisoRecepcao = true;
        c.copias = 1;
        return;
    // DeclaracaoFR has no criteria to reset.
    case Tab::DeclaracaoFR: return;
    }
}

QString latestExercise(db::Database& db)
{
    // The highest CodOrcamento gives the newest budget's period; with no budgets the result is an
    // empty string.
    const auto row = db.queryOne(QStringLiteral("SELECT Periodo FROM TOrcamento ORDER BY CodOrcamento DESC")
                                 + db.dialect().limit(1));
    return row ? row->text(u"Periodo").trimmed() : QString();
}

} // namespace lumiro::correspondence
