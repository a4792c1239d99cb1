/*
 * Lays out the zone form (name, address and two opening balances), binds each box to its ZoneForm
 * field, attaches the leave checks and then starts on the opening key among the browse keys.
 * showing() rereads, for each zone shown, whether the condominium's structure is locked, and
 * applyEnabling() keeps both balance boxes disabled while it is, even in a mode that edits the
 * other fields.
 */
#include "ZoneWindow.h"

#include "core/EstadoCondominio.h"
#include "core/TextIds.h"
#include "core/ui/InputFilters.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

ZoneWindow::ZoneWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent)
    : RecordFrame(session, mode,
                   {.objectName = QStringLiteral("frmZona"),
                    .captionText = txt::Zona,
                    .modeCaptions = {txt::InserirZona, txt::AlterarZona, txt::EliminarZona, txt::ConsultarZona},
                    .shape = Shape::Buttons,
                    .firstRowSuffix = QStringLiteral("!"),
                    .emptyListText = txt::TabelaVazia,
                    .openLocation = QStringLiteral("1402"),
                    .browseLocation = QStringLiteral("1411"),
                    .saveLocation = QStringLiteral("1412"),
                    .removeLocation = QStringLiteral("1412"),
                    .cancelLocation = QStringLiteral("1412")},
                  ZoneRecord(session, opening.condominium, opening.condominiumAddress), parent)
    , opening_(std::move(opening))
{
    using namespace lumiro::ui;
    QLineEdit* nome = textBox(this, QStringLiteral("txtNome"), 50);
    filtraTexto(nome);
    QPlainTextEdit* morada = memoBox(this, QStringLiteral("txtMorada"), 70);
    auto* balances = named(new QGroupBox(session.text(txt::SaldosIniciais), this), QStringLiteral("Label1"));
    QLineEdit* saldo = amountBox(balances, QStringLiteral("mkbSaldoInicial"), ZoneRecord::kBalance, session.languageOffset);
    QLineEdit* saldoFR = amountBox(balances, QStringLiteral("mkbSaldoInicialFR"), ZoneRecord::kBalance, session.languageOffset);
    auto* bl = new QFormLayout(balances);
    bl->addRow(session.text(txt::GestaoCorrente_12312), saldo);
    bl->addRow(session.text(txt::FundoDeReserva), saldoFR);
    auto* fields = new QFormLayout;
    fields->addRow(session.text(txt::Descricao_10696), nome);
    fields->addRow(session.text(txt::Morada), morada);
    fields->addRow(balances);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(commandRow());
    resize(480, 260);

    bind(ZoneField::Nome, boxes().text(nome, &ZoneForm::nome));
    bind(ZoneField::Morada, boxes().text(morada, &ZoneForm::morada));
    bind(ZoneField::SaldoInicial, boxes().text(saldo, &ZoneForm::saldoInicial));
    bind(ZoneField::SaldoInicialFR, boxes().text(saldoFR, &ZoneForm::saldoInicialFR));
    setHomeField(ZoneField::Nome);
    // checkName receives the shown zone's key with the typed name, so the rule can tell which zone
    // is being edited; a failure is reported under location 1415.
    onLeave(nome, QStringLiteral("1415"), [this, nome] {
        return ZoneRecord::checkName(session_.db(), opening_.condominium, nome->text(), shown().codZona);
    });
    // Each balance box has its text corrected in place on leave: checkBalance gets it by reference
    // with its field. The field is init-captured because a structured binding cannot be captured
    // directly before C++20.
    for (auto [box, field] : {std::pair{saldo, ZoneField::SaldoInicial}, std::pair{saldoFR, ZoneField::SaldoInicialFR}})
        onLeaveCorrecting(box, QStringLiteral("1262"),
                          [field = field](QString& text) { return ZoneRecord::checkBalance(text, field); });

    // When inserting the key is 0, passed as the text "0".
    start(opening_.browseKeys, QString::number(opening_.key));
}

// Reread each time a zone is shown, so a condominium activated meanwhile is seen at the next
// display.
void ZoneWindow::showing(const ZoneForm&)
{
    // The balances of a zone of an active condominium are fixed.
    locked_ = estados::structureLocked(session_.db(), opening_.condominium);
}

void ZoneWindow::applyEnabling()
{
    // Base enabling first, then the balances are overridden; in the other order the base would
    // enable them again.
    RecordWindow::applyEnabling();
    for (ZoneField f : {ZoneField::SaldoInicial, ZoneField::SaldoInicialFR})
        boxOf(f)->setEnabled(editable() && !locked_);
}

} // namespace lumiro::condominiums::ui
