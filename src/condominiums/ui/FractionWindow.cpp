#include "FractionWindow.h"

#include "condominiums/ui/DeletionMessages.h"
#include "core/TextIds.h"
#include "core/ui/ChooserDialog.h"
#include "core/ui/ErrorReporter.h"
#include "core/Validators.h"
#include "core/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

namespace {
namespace FILE_LOCAL {
enum Command { Gravar = 0, Eliminar = 1, Limpar = 2 };
} // namespace FILE_LOCAL
} // namespace

FractionWindow::FractionWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                               Opening opening, QWidget* parent)
    : RecordWindow(session, mode, parent)
    , registry_(registry)
    , opening_(std::move(opening))
{
    setObjectName(QStringLiteral("frmFraccao"));
    setWindowTitle(session.text(txt::FichaDaFraccao));
    setFirstRowWarningSuffix(QStringLiteral("!"));
    addCommands({session.text(txt::Gravar), session.text(txt::Eliminar), session.text(txt::Limpar)},
                {QStringLiteral("Gravar"), QStringLiteral("Eliminar"), QStringLiteral("Limpar")});
    command(FILE_LOCAL::Gravar)->setToolTip(session.text(txt::Gravar));
    command(FILE_LOCAL::Eliminar)->setToolTip(session.text(txt::Eliminar));
    command(FILE_LOCAL::Limpar)->setToolTip(session.text(txt::Cancelar));
    c_.build(this, session);

    auto* bars = new QHBoxLayout;
    bars->addWidget(navigation());
    bars->addWidget(maintenance());
    bars->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bars);
    layout->addWidget(c_.body, 1);
    resize(900, 560);
    command(FILE_LOCAL::Eliminar)->setEnabled(false);
    connectHandlers();

    const records::ModeRules rules = records::rulesOf(mode);
    editable_ = rules.editable;
    navigation()->setVisible(rules.browse);
    c_.codigo->setReadOnly(!rules.keyEditable);
    browser().setKeys(opening_.browseKeys);
    try {
        locked_ = FractionRecord::structureLocked(session.db(), opening_.condominium);
        fillNameBoxes();
        if (mode == records::Mode::Insert) {
            clearForm();
        } else if (!browser().moveTo(opening_.key.trimmed()) || !showKey(opening_.key)) {
            warn(txt::RegistoInexistente);
            clearForm();
        }
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1232"), e);
    }
    applyEnabling();
    if (mode == records::Mode::Delete) {
        command(FILE_LOCAL::Gravar)->setEnabled(false);
        command(FILE_LOCAL::Eliminar)->setEnabled(true);
    }
    switch (mode) {
    case records::Mode::Insert: setWindowTitle(session.text(txt::InserirFraccao)); break;
    case records::Mode::Alter: setWindowTitle(session.text(txt::AlterarFraccao)); break;
    case records::Mode::Delete: setWindowTitle(session.text(txt::EliminarFraccao)); break;
    case records::Mode::Consult: setWindowTitle(session.text(txt::ConsultarFraccao)); break;
    }
}

FractionWindow::~FractionWindow()
{
    if (zoneWindow_)
        delete zoneWindow_.data();
}

void FractionWindow::fillNameBoxes()
{
    for (lumiro::ui::NamedCombo* box : {c_.zona, c_.proprietario, c_.inquilino, c_.companhia, c_.estadoContenc})
        fillNameBox(box);
}

void FractionWindow::fillNameBox(lumiro::ui::NamedCombo* box)
{
    db::Database& db = session_.db();
    if (box == c_.zona)
        box->setRows(FractionRecord::zones(db, opening_.condominium));
    else if (box == c_.proprietario || box == c_.inquilino)
        box->setRows(FractionRecord::named(db, lists::ChooserSource::pagadores()));
    else if (box == c_.companhia)
        box->setRows(FractionRecord::named(db, lists::ChooserSource::companhias()));
    else
        box->setRows(FractionRecord::named(db, lists::ChooserSource::estadosContencioso()));
}

void FractionWindow::applyEnabling()
{
    const bool on = editable_;
    for (QWidget* w : c_.entryControls())
        w->setEnabled(on);
    c_.codigo->setEnabled(true);
    command(FILE_LOCAL::Gravar)->setEnabled(on);
    command(FILE_LOCAL::Limpar)->setEnabled(on);
    for (QPushButton* b : {c_.cmdProprietario, c_.cmdInquilino, c_.cmdEstadoContenc})
        b->setVisible(on);
    if (on && locked_)
        for (QWidget* w : c_.structureControls())
            w->setEnabled(false);
    for (std::size_t q = 0; q < std::size_t(kQuotaCount); ++q)
        c_.quota[q]->setReadOnly(c_.actualizacao[q]->currentIndex() != Manual || locked_);
    const bool dated = !validators::dataVazia(c_.dtInicioContenc->maskedText());
    c_.estadoContenc->setEnabled(on && dated);
    c_.cmdEstadoContenc->setEnabled(on && dated);
}

bool FractionWindow::showKey(const QString& key)
{
    db::Database& db = session_.db();
    const auto row = FractionRecord::read(db, opening_.condominium, key);
    if (!row)
        return false;
    c_.write(FractionRecord::show(db, *row));
    locked_ = FractionRecord::structureLocked(db, opening_.condominium);
    applyEnabling();
    return true;
}

void FractionWindow::clearForm()
{
    c_.write(FractionRecord::cleared());
    applyEnabling();
}

void FractionWindow::beforeBrowsing()
{
    // A browsed fraction is only shown.
    editable_ = false;
}

bool FractionWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == c_.estadoLabel && event->type() == QEvent::MouseButtonRelease && c_.estadoContenc->isEnabled())
        c_.estadoContenc->setFocus();
    return RecordWindow::eventFilter(watched, event);
}

void FractionWindow::warn(int textId)
{
    lumiro::ui::mostraMensagem(this, session_.text(textId), MessageKind::Warning, session_.languageOffset);
}

QWidget* FractionWindow::widgetOf(FractionField field) const
{
    switch (field) {
    case FractionField::Codigo: return c_.codigo;
    case FractionField::Nome: return c_.nome;
    case FractionField::Zona: return c_.zona;
    case FractionField::Proprietario: return c_.proprietario;
    case FractionField::Inquilino: return c_.inquilino;
    case FractionField::Permilagem: return c_.permilagem;
    case FractionField::PermilagemAux1: return c_.permilagemAux1;
    case FractionField::PermilagemAux2: return c_.permilagemAux2;
    case FractionField::Area: return c_.area;
    case FractionField::QuotaOrc: return c_.quota[0];
    case FractionField::QuotaFR: return c_.quota[1];
    case FractionField::QuotaSeg: return c_.quota[2];
    case FractionField::PropOrc: return c_.propShare[0];
    case FractionField::PropFR: return c_.propShare[1];
    case FractionField::PropSeg: return c_.propShare[2];
    case FractionField::PropExtr: return c_.propShare[3];
    case FractionField::CapPagar: return c_.capPagar;
    case FractionField::CapObrigat: return c_.capObrigat;
    case FractionField::Companhia: return c_.companhia;
    case FractionField::CapitalIndivid: return c_.capitalIndivid;
    case FractionField::Premio: return c_.premio;
    case FractionField::DtExpiracao: return c_.dtExpiracao;
    case FractionField::DtApresentSeg: return c_.dtApresentSeg;
    case FractionField::DtInicioContenc: return c_.dtInicioContenc;
    case FractionField::EstadoContenc: return c_.estadoContenc;
    case FractionField::None: break;
    }
    return nullptr;
}

bool FractionWindow::refuse(const FractionRefusal& refusal)
{
    if (!refusal)
        return false;
    checking_ = true;
    warn(refusal.textId);
    if (QWidget* w = widgetOf(refusal.focus))
        w->setFocus();
    checking_ = false;
    return true;
}

void FractionWindow::onLeave(QLineEdit* box, const std::function<FractionRefusal()>& check)
{
    connect(box, &QLineEdit::editingFinished, this, [this, box, check] {
        if (checking_ || !isVisible() || !box->isEnabled() || box->isReadOnly())
            return;
        try {
            refuse(check());
        } catch (const std::exception& e) {
            lumiro::ui::trataErro(this, session_, QStringLiteral("1266"), e);
        }
    });
}

void FractionWindow::litigationDateLeft()
{
    if (checking_ || !isVisible() || !c_.dtInicioContenc->isEnabled())
        return;
    const QString text = c_.dtInicioContenc->maskedText();
    if (validators::dataVazia(text)) {
        c_.estadoContenc->setChoice(0, QString());
    } else if (refuse(FractionRecord::checkDate(text, FractionField::DtInicioContenc))) {
        return;
    }
    applyEnabling();
}

void FractionWindow::connectHandlers()
{
    connect(command(FILE_LOCAL::Gravar), &QAction::triggered, this, &FractionWindow::save);
    connect(command(FILE_LOCAL::Eliminar), &QAction::triggered, this, &FractionWindow::remove);
    connect(command(FILE_LOCAL::Limpar), &QAction::triggered, this, &FractionWindow::clear);
    connect(c_.cmdProprietario, &QPushButton::clicked, this, &FractionWindow::pickOwner);
    connect(c_.cmdInquilino, &QPushButton::clicked, this, &FractionWindow::pickTenant);
    connect(c_.cmdCompanhia, &QPushButton::clicked, this, &FractionWindow::pickInsurer);
    connect(c_.cmdEstadoContenc, &QPushButton::clicked, this, &FractionWindow::pickLitigationState);
    connect(c_.cmdZona, &QPushButton::clicked, this, &FractionWindow::openZone);
    c_.estadoLabel->installEventFilter(this);

    db::Database& db = session_.db();
    onLeave(c_.codigo, [this, &db] {
        if (mode() != records::Mode::Insert)
            return FractionRefusal{};
        try {
            return FractionRecord::checkCode(db, opening_.condominium, c_.codigo->text());
        } catch (const std::exception&) {
            return FractionRefusal{}; // the repeated code is found again when saving
        }
    });
    onLeave(c_.permilagem, [this] {
        QString text = c_.permilagem->text();
        QString votos = c_.nVotos->maskedText();
        const FractionRefusal r = FractionRecord::checkPermilagem(text, votos);
        c_.permilagem->setText(text);
        c_.nVotos->setMaskedText(votos);
        return r;
    });
    for (auto [box, field] : {std::pair{c_.permilagemAux1, FractionField::PermilagemAux1},
                              std::pair{c_.permilagemAux2, FractionField::PermilagemAux2}})
        onLeave(box, [box = box, field = field] {
            QString text = box->text();
            const FractionRefusal r = FractionRecord::checkAux(text, field);
            box->setText(text);
            return r;
        });
    const auto amountLeft = [this](QLineEdit* box, auto rule) {
        onLeave(box, [box, rule] {
            QString text = box->text();
            const FractionRefusal r = rule(text);
            box->setText(text);
            return r;
        });
    };
    amountLeft(c_.area, [](QString& t) { return FractionRecord::checkArea(t); });
    amountLeft(c_.capPagar, [](QString& t) { return FractionRecord::checkCapPagar(t); });
    for (int q = 0; q < kQuotaCount; ++q)
        amountLeft(c_.quota[std::size_t(q)], [q](QString& t) { return FractionRecord::checkQuota(t, Quota(q)); });
    onLeave(c_.capitalIndivid, [this] { return FractionRecord::checkCapitalIndivid(c_.capitalIndivid->text()); });
    onLeave(c_.premio, [this] { return FractionRecord::checkPremio(c_.premio->text()); });
    onLeave(c_.dtExpiracao, [this] {
        return FractionRecord::checkDate(c_.dtExpiracao->maskedText(), FractionField::DtExpiracao);
    });
    onLeave(c_.dtApresentSeg, [this] {
        return FractionRecord::checkDate(c_.dtApresentSeg->maskedText(), FractionField::DtApresentSeg);
    });
    for (int s = 0; s < kShareCount; ++s)
        onLeave(c_.propShare[std::size_t(s)], [this, s] {
            QString tenant = c_.inqShare[std::size_t(s)]->maskedText();
            const FractionRefusal r =
                FractionRecord::checkOwnerShare(c_.propShare[std::size_t(s)]->maskedText(), tenant, Share(s));
            c_.inqShare[std::size_t(s)]->setMaskedText(tenant);
            return r;
        });
    connect(c_.dtInicioContenc, &QLineEdit::editingFinished, this, &FractionWindow::litigationDateLeft);

    const auto nameLeft = [this](lumiro::ui::NamedCombo* box, auto resolve) {
        onLeave(box->lineEdit(), [box, resolve] {
            NamedKey choice{box->key(), box->currentText()};
            const NamedKey before = choice;
            const FractionRefusal r = resolve(choice);
            if (!(choice == before))
                box->setChoice(choice.key, choice.name);
            return r;
        });
    };
    nameLeft(c_.zona, [this, &db](NamedKey& k) { return FractionRecord::resolveZone(db, opening_.condominium, k); });
    nameLeft(c_.proprietario, [&db](NamedKey& k) {
        return FractionRecord::resolveNamed(db, lists::ChooserSource::pagadores(), k, FractionField::Proprietario);
    });
    nameLeft(c_.inquilino, [&db](NamedKey& k) {
        return FractionRecord::resolveNamed(db, lists::ChooserSource::pagadores(), k, FractionField::Inquilino);
    });
    nameLeft(c_.companhia, [&db](NamedKey& k) {
        return FractionRecord::resolveNamed(db, lists::ChooserSource::companhias(), k, FractionField::Companhia);
    });
    nameLeft(c_.estadoContenc, [&db](NamedKey& k) {
        return FractionRecord::resolveNamed(db, lists::ChooserSource::estadosContencioso(), k,
                                            FractionField::EstadoContenc);
    });
    for (lumiro::ui::NamedCombo* box : {c_.zona, c_.proprietario, c_.inquilino, c_.companhia, c_.estadoContenc})
        connect(box, &lumiro::ui::NamedCombo::focused, this, [this, box] {
            try {
                fillNameBox(box);
            } catch (const std::exception& e) {
                lumiro::ui::trataErro(this, session_, QStringLiteral("1224"), e);
            }
        });

    for (int q = 0; q < kQuotaCount; ++q)
        connect(c_.actualizacao[std::size_t(q)], qOverload<int>(&QComboBox::activated), this, [this, q] {
            FractionForm form = c_.read();
            FractionRecord::applyUpdateMode(form, Quota(q));
            c_.quota[std::size_t(q)]->setText(form.quotaOf(Quota(q)));
            applyEnabling();
        });
    connect(c_.seguro, qOverload<int>(&QComboBox::activated), this, [this](int type) { c_.showInsuranceType(type); });
}

void FractionWindow::pick(lumiro::ui::NamedCombo* box, const QString& windowName, const lists::ChooserSource& source)
{
    if (!box->isEnabled())
        return;
    const lumiro::ui::PickerResult chosen =
        lumiro::ui::escolheRegisto(this, session_, registry_, windowName, source, box->name());
    if (chosen.chosen() && chosen.key.toLongLong() != 0)
        box->setChoice(chosen.key.toLongLong(), chosen.name);
    box->setFocus();
}

void FractionWindow::pickOwner()
{
    pick(c_.proprietario, QStringLiteral("frmPagadores"), lists::ChooserSource::pagadores());
}

void FractionWindow::pickTenant()
{
    pick(c_.inquilino, QStringLiteral("frmPagadores"), lists::ChooserSource::pagadores());
}

void FractionWindow::pickInsurer()
{
    pick(c_.companhia, QStringLiteral("frmCompanhias"), lists::ChooserSource::companhias());
}

void FractionWindow::pickLitigationState()
{
    pick(c_.estadoContenc, QStringLiteral("frmEstadosContenc"), lists::ChooserSource::estadosContencioso());
}

void FractionWindow::openZone()
{
    if (zoneWindow_)
        return;
    try {
        db::Database& db = session_.db();
        NamedKey zone{c_.zona->key(), c_.zona->currentText()};
        FractionRecord::resolveZone(db, opening_.condominium, zone);
        ZoneWindow::Opening o{opening_.condominium, QString(),
                              ZoneRecord::browseKeys(db, opening_.condominium, ZoneRecord::Order::Table), zone.key};
        zoneWindow_ = new ZoneWindow(session_, records::Mode::Consult, o);
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1273"), e);
        return;
    }
    zoneWindow_->setAttribute(Qt::WA_DeleteOnClose, true);
    zoneWindow_->setWindowModality(Qt::ApplicationModal);
    // The zone on screen when the zone record closes is the fraction's zone
    // (while the zone box may change).
    connect(zoneWindow_, &ZoneWindow::closed, this, [this] {
        if (zoneWindow_ && zoneWindow_->shownZone() != 0 && c_.zona->isEnabled())
            c_.zona->setChoice(zoneWindow_->shownZone(), zoneWindow_->shownName());
    });
    zoneWindow_->show();
}

void FractionWindow::save()
{
    db::Database& db = session_.db();
    try {
        FractionForm form = c_.read();
        const FractionRefusal invalid = FractionRecord::validate(db, opening_.condominium, mode(), form);
        c_.write(form);
        applyEnabling();
        if (refuse(invalid))
            return;
        if (FractionRecord::asksOptionalCapital(form)
            && !lumiro::ui::pergunta(this,
                                     session_.text(txt::OCapitalFacultativoDoSeguroDeve) + QStringLiteral("\n ")
                                         + session_.text(txt::ConfirmaOCapitalFacultativo),
                                     session_.languageOffset)) {
            c_.capPagar->setFocus();
            return;
        }
        const bool inserting = mode() == records::Mode::Insert;
        if (!lumiro::ui::confirms(this, session_, inserting ? records::Confirmation::Insert : records::Confirmation::Alter))
            return;
        if (const int refused = FractionRecord::save(db, opening_.condominium, mode(), form)) {
            refuse({refused,
                    refused == txt::CodigoJaExistenteNaoEPermitido ? FractionField::Codigo : FractionField::None});
            return;
        }
        emit saved();
        if (!inserting) {
            close();
            return;
        }
        clearForm();
        c_.codigo->setFocus();
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1266"), e);
    }
}

void FractionWindow::remove()
{
    db::Database& db = session_.db();
    try {
        if (!lumiro::ui::confirms(this, session_, records::Confirmation::Delete))
            return;
        if (reportsDeletion(this, session_, FractionDeletion::remove(db, opening_.condominium, c_.codigo->text())))
            close();
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1266"), e);
    }
}

void FractionWindow::clear()
{
    try {
        if (!cancelEdit())
            return;
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1266"), e);
    }
    c_.codigo->setFocus();
}

} // namespace lumiro::condominiums::ui
