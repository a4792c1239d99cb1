#include "ZoneWindow.h"

#include "condominiums/CondominiumState.h"
#include "core/TextIds.h"
#include "core/ui/InputFilters.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

ZoneWindow::ZoneWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent)
    : RecordWindow(session, mode,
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
                   parent)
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

    bind(ZoneField::Nome, boxes_.text(nome, &ZoneForm::nome));
    bind(ZoneField::Morada, boxes_.text(morada, &ZoneForm::morada));
    bind(ZoneField::SaldoInicial, boxes_.text(saldo, &ZoneForm::saldoInicial));
    bind(ZoneField::SaldoInicialFR, boxes_.text(saldoFR, &ZoneForm::saldoInicialFR));
    setHomeField(ZoneField::Nome);
    onLeave(nome, QStringLiteral("1415"), [this, nome] {
        return ZoneRecord::checkName(session_.db(), opening_.condominium, nome->text(), shown_.codZona);
    });
    for (auto [box, field] : {std::pair{saldo, ZoneField::SaldoInicial}, std::pair{saldoFR, ZoneField::SaldoInicialFR}})
        onLeaveCorrecting(box, QStringLiteral("1262"),
                          [field = field](QString& text) { return ZoneRecord::checkBalance(text, field); });

    run(QStringLiteral("1402"),
        [this] { locked_ = CondominiumState::structureLocked(session_.db(), opening_.condominium); });
    start(opening_.browseKeys, QString::number(opening_.key));
}

void ZoneWindow::display(const ZoneForm& form)
{
    shown_ = form;
    boxes_.write(form);
}

void ZoneWindow::applyEnabling()
{
    RecordWindow::applyEnabling();
    for (ZoneField f : {ZoneField::SaldoInicial, ZoneField::SaldoInicialFR})
        boxOf(f)->setEnabled(editable() && !locked_);
}

bool ZoneWindow::showKey(const QString& key)
{
    const auto row = ZoneRecord::read(session_.db(), key.toLongLong());
    if (!row)
        return false;
    display(ZoneRecord::show(*row));
    locked_ = CondominiumState::structureLocked(session_.db(), row->text(u"CodCondominio"));
    return true;
}

records::Refusal ZoneWindow::checkSave()
{
    ZoneForm form = boxes_.read(shown_);
    const records::Refusal refusal = ZoneRecord::validate(session_.db(), opening_.condominium, form);
    boxes_.write(form);
    return refusal;
}

records::Result ZoneWindow::writeRecord()
{
    return ZoneRecord::save(session_.db(), opening_.condominium, mode(), boxes_.read(shown_));
}

records::Result ZoneWindow::removeRecord()
{
    const records::Result result = ZoneRecord::remove(session_.db(), shown_.codZona);
    if (result.isDone())
        shown_ = {};
    return result;
}

} // namespace lumiro::condominiums::ui
