/*
 * Builds the fraction form's widgets and binds each one to a FractionForm field through boxes, so
 * a form can be read from the controls and shown in them. build must run first: it creates every
 * control, lays them out in a four-row, three-column grid of groups, then calls bindBoxes, which
 * captures the widget pointers. showInsuranceType switches the insurance group between its
 * collective and individual rows. entryControls and structureControls return fixed groups of these
 * widgets to the caller.
 */
#include "FractionControls.h"

#include "condominiums/FractionRecord.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/InputFilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

using lumiro::ui::amountBox;
using lumiro::ui::MaskedBox;
using lumiro::ui::named;
using lumiro::ui::NamedCombo;

namespace {

// setAutoDefault(false) keeps the button from becoming the default button when it would otherwise
// take focus.
QPushButton* pickerButton(QWidget* parent, const QString& name)
{
    auto* b = named(new QPushButton(QStringLiteral("..."), parent), name);
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    // Out of the tab order: Enter in a name box moves on to the next box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The combo is sized to show at least 20 characters, whatever entries it holds.
NamedCombo* nameBox(QWidget* parent, const QString& name)
{
    auto* c = named(new NamedCombo(parent), name);
    c->setMinimumContentsLength(20);
    return c;
}

} // namespace

void FractionControls::build(QWidget* owner, const Session& s)
{
    // t turns a text id into the session's text, and every label below goes through it.
    const auto t = [&s](int id) { return s.text(id); };
    body = new QWidget(owner);
    auto* layout = new QGridLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);

    // Identity
    {
        auto* w = new QWidget(body);
        auto* l = new QGridLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        codigo = named(new QLineEdit(w), QStringLiteral("txtCodigo"));
        // A code is at most 4 characters and passes the code filter for the session's language
        // offset.
        codigo->setMaxLength(4);
        codigo->setMaximumWidth(60);
        lumiro::ui::filtraCodigo(codigo, s.languageOffset);
        nome = named(new QLineEdit(w), QStringLiteral("txtNome"));
        nome->setMaxLength(30);
        lumiro::ui::filtraTexto(nome);
        zona = nameBox(w, QStringLiteral("cmbZona"));
        cmdZona = pickerButton(w, QStringLiteral("cmdZona"));
        proprietario = nameBox(w, QStringLiteral("cmbProprietario"));
        cmdProprietario = pickerButton(w, QStringLiteral("cmdProprietario"));
        inquilino = nameBox(w, QStringLiteral("cmbInquilino"));
        cmdInquilino = pickerButton(w, QStringLiteral("cmdInquilino"));
        // Row 0 holds the code and a name spanning two columns. Rows 1 to 3 place each name combo
        // across columns 1 and 2 with its picker in column 3. Column 2 stretches, so spare width
        // goes to the name and the combos.
        l->addWidget(named(new QLabel(t(txt::Fraccao), w), QStringLiteral("lblCodigo")), 0, 0);
        l->addWidget(codigo, 0, 1);
        l->addWidget(nome, 0, 2, 1, 2);
        l->addWidget(named(new QLabel(t(txt::Zona), w), QStringLiteral("lblZona")), 1, 0);
        l->addWidget(zona, 1, 1, 1, 2);
        l->addWidget(cmdZona, 1, 3);
        l->addWidget(named(new QLabel(t(txt::Proprietario), w), QStringLiteral("lblProprietario")), 2,
                     0);
        l->addWidget(proprietario, 2, 1, 1, 2);
        l->addWidget(cmdProprietario, 2, 3);
        l->addWidget(named(new QLabel(t(txt::Inquilino), w), QStringLiteral("lblInquilino")), 3, 0);
        l->addWidget(inquilino, 3, 1, 1, 2);
        l->addWidget(cmdInquilino, 3, 3);
        l->setColumnStretch(2, 1);
        // The main grid holds identity at row 0 over columns 0 and 1, and insurance at column 2
        // over rows 0 and 1. Permilagens and the other data share row 1, quotas fill row 2 beside
        // the dispute group, and observations span row 3.
        layout->addWidget(w, 0, 0, 1, 2);
    }

    // "Permilagens" and the other data
    {
        auto* f = named(new QGroupBox(t(txt::Permilagens), body), QStringLiteral("Frames1"));
        auto* l = new QGridLayout(f);
        permilagem = amountBox(f, QStringLiteral("mkbPermilagem"), FractionRecord::kPermilagem, s.languageOffset);
        permilagemAux1 = amountBox(f, QStringLiteral("MaskPermilagemAux1"), FractionRecord::kAux, s.languageOffset);
        permilagemAux2 = amountBox(f, QStringLiteral("MaskPermilagemAux2"), FractionRecord::kAux, s.languageOffset);
        l->addWidget(named(new QLabel(t(txt::PropHorizontal), f), QStringLiteral("lblPermilagem")), 0,
                     0);
        l->addWidget(permilagem, 0, 1);
        l->addWidget(new QLabel(t(txt::Auxiliar1), f), 1, 0);
        l->addWidget(permilagemAux1, 1, 1);
        l->addWidget(new QLabel(t(txt::Auxiliar2), f), 2, 0);
        l->addWidget(permilagemAux2, 2, 1);
        layout->addWidget(f, 1, 0);

        auto* o = new QWidget(body);
        auto* ol = new QGridLayout(o);
        area = amountBox(o, QStringLiteral("mkbArea"), FractionRecord::kArea, s.languageOffset);
        nVotos = named(new MaskedBox(kMaskVotos, o), QStringLiteral("mkbNVotos"));
        nActas = named(new MaskedBox(kMaskActas, o), QStringLiteral("mkbActas"));
        ol->addWidget(named(new QLabel(t(txt::AreaM2), o), QStringLiteral("lblArea")), 0, 0);
        ol->addWidget(area, 0, 1);
        ol->addWidget(new QLabel(t(txt::Votos), o), 1, 0);
        ol->addWidget(nVotos, 1, 1);
        ol->addWidget(new QLabel(t(txt::ActasPAssinar), o), 2, 0);
        ol->addWidget(nActas, 2, 1);
        layout->addWidget(o, 1, 1);
    }

    // "Quotas do exercício"
    {
        auto* f = named(new QGroupBox(t(txt::QuotasDoExercicio), body), QStringLiteral("Frames3"));
        auto* l = new QGridLayout(f);
        l->addWidget(named(new QLabel(t(txt::Valor), f), QStringLiteral("lblQuotaAnual")), 0, 1);
        l->addWidget(named(new QLabel(t(txt::Actualizacao), f), QStringLiteral("lblActualizacao")), 0,
                     2);
        l->addWidget(named(new QLabel(t(txt::Prop), f), QStringLiteral("lblPercProp")), 0, 3);
        l->addWidget(named(new QLabel(t(txt::Inq), f), QStringLiteral("lblPercInq")), 0, 4);
        // The label and share-name arrays have four entries and the quota and update name arrays
        // three. The loop indexes them by r, so kShareCount and kQuotaCount must stay within those
        // sizes. Rows at or past kQuotaCount get only the owner and tenant share boxes.
        const int rows[] = {txt::Orcamento, txt::FundoDeReserva, txt::Seguro, txt::Extraordinarias};
        const char* quotaNames[] = {"mkbQuotaOrc", "mkbQuotaFR", "mkbQuotaSeg"};
        const char* updateNames[] = {"cmbActualOrc", "cmbActualFR", "cmbActualSeguro"};
        const char* propNames[] = {"mkbPropOrc", "mkbPropFR", "mkbPropSeg", "mkbPropExtr"};
        const char* inqNames[] = {"mkbInqOrc", "mkbInqFR", "mkbInqSeg", "mkbInqExtr"};
        for (int r = 0; r < kShareCount; ++r) {
            l->addWidget(new QLabel(t(rows[r]), f), r + 1, 0);
            if (r < kQuotaCount) {
                quota[std::size_t(r)] = amountBox(f, QString::fromLatin1(quotaNames[r]), FractionRecord::kAmount, s.languageOffset);
                actualizacao[std::size_t(r)] = named(new QComboBox(f), QString::fromLatin1(updateNames[r]));
                actualizacao[std::size_t(r)]->addItems({t(txt::Automatica), t(txt::Manual)});
                // No update type starts selected, so an untouched combo reads back as index -1 in
                // the form.
                actualizacao[std::size_t(r)]->setCurrentIndex(-1);
                l->addWidget(quota[std::size_t(r)], r + 1, 1);
                l->addWidget(actualizacao[std::size_t(r)], r + 1, 2);
            }
            propShare[std::size_t(r)] = named(new MaskedBox(kMaskShare, f), QString::fromLatin1(propNames[r]));
            inqShare[std::size_t(r)] = named(new MaskedBox(kMaskShare, f), QString::fromLatin1(inqNames[r]));
            // Tenant shares are display-only: read-only and out of the focus chain. entryControls
            // lists only the owner shares.
            inqShare[std::size_t(r)]->setReadOnly(true);
            inqShare[std::size_t(r)]->setFocusPolicy(Qt::NoFocus);
            l->addWidget(propShare[std::size_t(r)], r + 1, 3);
            l->addWidget(inqShare[std::size_t(r)], r + 1, 4);
        }
        layout->addWidget(f, 2, 0, 1, 2);
    }

    // "Seguro"
    {
        auto* f = named(new QGroupBox(t(txt::Seguro), body), QStringLiteral("Frames4"));
        auto* l = new QGridLayout(f);
        seguro = named(new QComboBox(f), QStringLiteral("comboSeguro"));
        seguro->addItems({t(txt::Colectivo), t(txt::Individual)});
        capObrigat = named(new QLineEdit(f), QStringLiteral("mkbCapSeg"));
        // The compulsory capital is display-only. It is filled from the form's capObrigat and is
        // left out of entryControls.
        capObrigat->setReadOnly(true);
        capObrigat->setFocusPolicy(Qt::NoFocus);
        capObrigat->setAlignment(Qt::AlignRight);
        capPagar = amountBox(f, QStringLiteral("mkbCapPagar"), FractionRecord::kAmount, s.languageOffset);
        capPagarLabel
            = named(new QLabel(t(txt::CapFacultativo), f), QStringLiteral("lblCapitalFacultativo"));
        companhia = nameBox(f, QStringLiteral("cmbCompanhia"));
        cmdCompanhia = pickerButton(f, QStringLiteral("cmdCompanhia"));
        nApolice = named(new QLineEdit(f), QStringLiteral("txtNApolice"));
        nApolice->setMaxLength(25);
        capitalIndivid = amountBox(f, QStringLiteral("mkbCapitalSeguro"), FractionRecord::kCapitalIndivid, s.languageOffset);
        premio = amountBox(f, QStringLiteral("MkPremioSeguro"), FractionRecord::kPremio, s.languageOffset);
        dtExpiracao = named(new MaskedBox(formats::kDateMask, f), QStringLiteral("mkbDtExpiracao"));
        dtApresentSeg = named(new MaskedBox(formats::kDateMask, f), QStringLiteral("mkbAprComp"));
        l->addWidget(new QLabel(t(txt::Tipo), f), 0, 0);
        l->addWidget(seguro, 0, 1);
        l->addWidget(named(new QLabel(t(txt::CapObrigatorio), f), QStringLiteral("lblCObrig")), 1, 0);
        l->addWidget(capObrigat, 1, 1);
        l->addWidget(capPagarLabel, 2, 0);
        l->addWidget(capPagar, 2, 1);
        // The six individual-insurance rows run from row 3 to row 8. Each label and its widget go
        // into individualOnly, so showInsuranceType can hide or show them together.
        const std::pair<int, QWidget*> individual[]
            = {{txt::Companhia, companhia}, {txt::Apolice, nApolice},     {txt::CapitalSeguro, capitalIndivid},
               {txt::Premio, premio},       {txt::ExpiraEm, dtExpiracao}, {txt::ComprovativoEm, dtApresentSeg}};
        int r = 3;
        for (const auto& [text, w] : individual) {
            auto* label = new QLabel(t(text), f);
            l->addWidget(label, r, 0);
            l->addWidget(w, r, 1);
            individualOnly.push_back(label);
            individualOnly.push_back(w);
            ++r;
        }
        // The company picker sits beside the company combo, which is the first individual row (row
        // 3). It is hidden along with that row.
        l->addWidget(cmdCompanhia, 3, 2);
        individualOnly.push_back(cmdCompanhia);
        layout->addWidget(f, 0, 2, 2, 1);
    }

    // "Contencioso" and "Observações"
    {
        auto* f = named(new QGroupBox(t(txt::Contencioso), body), QStringLiteral("Frames5"));
        auto* l = new QGridLayout(f);
        dtInicioContenc = named(new MaskedBox(formats::kDateMask, f), QStringLiteral("mkbDtInicioConten"));
        dtInicioContenc->setToolTip(t(txt::DataDeInicioDeContencioso));
        estadoContenc = nameBox(f, QStringLiteral("cmbEstConten"));
        estadoContenc->setToolTip(t(txt::EstadoDeContencioso_14409));
        cmdEstadoContenc = pickerButton(f, QStringLiteral("CmdEstConten"));
        l->addWidget(named(new QLabel(t(txt::Inicio), f), QStringLiteral("lblDtInicioConten")), 0, 0);
        l->addWidget(dtInicioContenc, 0, 1);
        estadoLabel = named(new QLabel(t(txt::Estado), f), QStringLiteral("lblEstContencioso"));
        l->addWidget(estadoLabel, 1, 0);
        l->addWidget(estadoContenc, 1, 1);
        l->addWidget(cmdEstadoContenc, 1, 2);
        layout->addWidget(f, 2, 2);

        auto* o = named(new QGroupBox(t(txt::Observacoes_11565), body), QStringLiteral("Frames6"));
        auto* ol = new QVBoxLayout(o);
        obs = named(new QPlainTextEdit(o), QStringLiteral("txtObs"));
        // Tab moves focus out of the observations box instead of inserting a tab character.
        obs->setTabChangesFocus(true);
        ol->addWidget(obs);
        layout->addWidget(o, 3, 0, 1, 3);
    }
    // The date, vote and minute boxes are capped at the width of "00-00-00000" plus 12. The share
    // boxes below are capped at the width of "0000" plus 12.
    for (MaskedBox* b : {nVotos, nActas, dtExpiracao, dtApresentSeg, dtInicioContenc})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    for (std::size_t r = 0; r < std::size_t(kShareCount); ++r)
        for (MaskedBox* b : {propShare[r], inqShare[r]})
            b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    // The form starts in the collective layout, with the individual rows hidden, before any form
    // is shown.
    showInsuranceType(Colectivo);
    bindBoxes();
}

void FractionControls::bindBoxes()
{
    using F = FractionForm;
    // namedKey binds a NamedCombo to a NamedKey member. Reading stores the combo's key with its
    // current text, and showing calls setChoice with the stored key and name.
    const auto namedKey = [this](NamedCombo* box, NamedKey F::* m) {
        boxes.add([box, m](F& f) { f.*m = {box->key(), box->currentText()}; },
                  [box, m](const F& f) { box->setChoice((f.*m).key, (f.*m).name); });
    };
    boxes.text(codigo, &F::codigo);
    boxes.text(nome, &F::nome);
    namedKey(zona, &F::zona);
    namedKey(proprietario, &F::proprietario);
    namedKey(inquilino, &F::inquilino);
    boxes.text(permilagem, &F::permilagem);
    boxes.text(permilagemAux1, &F::permilagemAux1);
    boxes.text(permilagemAux2, &F::permilagemAux2);
    boxes.text(area, &F::area);
    boxes.masked(nVotos, &F::nVotos);
    boxes.masked(nActas, &F::nActas);
    // The quota, update and share arrays and the insurance type are bound in one entry, because
    // each needs a loop over kQuotaCount or kShareCount.
    boxes.add(
        [this](F& f) {
            for (std::size_t q = 0; q < std::size_t(kQuotaCount); ++q) {
                f.quota[q] = quota[q]->text();
                f.actualizacao[q] = actualizacao[q]->currentIndex();
            }
            for (std::size_t s = 0; s < std::size_t(kShareCount); ++s) {
                f.propShare[s] = propShare[s]->maskedText();
                f.inqShare[s] = inqShare[s]->maskedText();
            }
            // Any index other than Individual reads as Colectivo, including -1 when nothing is
            // selected.
            f.seguro = seguro->currentIndex() == Individual ? Individual : Colectivo;
        },
        [this](const F& f) {
            for (std::size_t q = 0; q < std::size_t(kQuotaCount); ++q) {
                quota[q]->setText(f.quota[q]);
                actualizacao[q]->setCurrentIndex(f.actualizacao[q]);
            }
            for (std::size_t s = 0; s < std::size_t(kShareCount); ++s) {
                propShare[s]->setMaskedText(f.propShare[s]);
                inqShare[s]->setMaskedText(f.inqShare[s]);
            }
            seguro->setCurrentIndex(f.seguro);
        });
    boxes.text(capObrigat, &F::capObrigat);
    boxes.text(capPagar, &F::capPagar);
    namedKey(companhia, &F::companhia);
    boxes.text(nApolice, &F::nApolice);
    boxes.text(capitalIndivid, &F::capitalIndivid);
    boxes.text(premio, &F::premio);
    boxes.masked(dtExpiracao, &F::dtExpiracao);
    boxes.masked(dtApresentSeg, &F::dtApresentSeg);
    boxes.masked(dtInicioContenc, &F::dtInicioContenc);
    namedKey(estadoContenc, &F::estadoContenc);
    boxes.text(obs, &F::obs);
    // This entry has no reader. Showing a form also switches the individual rows to match the
    // form's insurance type, so the visible rows follow the loaded record rather than the last
    // one.
    boxes.add({}, [this](const F& f) { showInsuranceType(f.seguro); });
}

void FractionControls::showInsuranceType(int type)
{
    // Only Individual shows the individual rows and hides the capital-to-pay pair. Every other
    // value, such as Colectivo or -1, gives the collective layout.
    const bool individual = type == Individual;
    for (QWidget* w : individualOnly)
        w->setVisible(individual);
    capPagar->setVisible(!individual);
    capPagarLabel->setVisible(!individual);
}

// Lists the widgets a user can enter data in. It leaves out the read-only compulsory capital, the
// tenant shares, and every picker button except cmdCompanhia.
std::vector<QWidget*> FractionControls::entryControls() const
{
    std::vector<QWidget*> w{codigo, nome, zona, proprietario, inquilino, permilagem, permilagemAux1, permilagemAux2,
                            area, nVotos, nActas, seguro, capPagar, companhia, cmdCompanhia, nApolice,
                            capitalIndivid, premio, dtExpiracao, dtApresentSeg, dtInicioContenc, estadoContenc, obs};
    // Each quota is followed by its update combo, and then all owner shares are appended, so the
    // vector's order is fixed by kQuotaCount and kShareCount.
    for (std::size_t q = 0; q < std::size_t(kQuotaCount); ++q) {
        w.push_back(quota[q]);
        w.push_back(actualizacao[q]);
    }
    for (MaskedBox* b : propShare)
        w.push_back(b);
    return w;
}

std::vector<QWidget*> FractionControls::structureControls() const
{
    // This structure subset is the three permilagens, the zone, and each quota with its update
    // combo. The area, votes and shares are not part of it.
    std::vector<QWidget*> w{permilagem, permilagemAux1, permilagemAux2, zona};
    for (std::size_t q = 0; q < std::size_t(kQuotaCount); ++q) {
        w.push_back(quota[q]);
        w.push_back(actualizacao[q]);
    }
    return w;
}

} // namespace lumiro::condominiums::ui
