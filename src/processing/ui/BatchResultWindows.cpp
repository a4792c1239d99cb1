/*
 * Supplies the column setups of the two batch result windows and turns deletion rows into grid
 * cells. Each window class only hands its setup, built from the session's texts, to ResultWindow.
 * FrmElimProcLote::setRows copies each row's code and state into a row of two cells.
 */
#include "BatchResultWindows.h"

#include "core/TextIds.h"

namespace lumiro::processing::ui {

using lumiro::ui::ResultWindow;

namespace {

// Twips of the window's design to pixels (15 twips a pixel on a 96 dpi screen).
int twips(int t)
{
    // Integer division truncates: 700 twips give 46 pixels and 8500 give 566.
    return t / 15;
}

// The widths here are given in pixels directly, unlike elimProcLote's, which are converted from
// twips.
ResultWindow::Setup procLote(Session& session)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral("999.999,99");
    return {QStringLiteral("frmProcLote"),
            txt::ProcessamentoEmLote,
            {{session.text(txt::Condominio), 60, left, QStringLiteral("XXXX")},
             {session.text(txt::NAvisos), 60, right},
             {session.text(txt::DtEmissao), 80, left, QStringLiteral("00-00-0000")},
             {session.text(txt::Vencim), 80, left, QStringLiteral("00-00-0000")},
             {session.text(txt::Orcamento), 80, right, amount},
             {session.text(txt::FReserva_10988), 80, right, amount},
             {session.text(txt::Seguro), 80, right, amount},
             {session.text(txt::Total), 80, right, amount}}};
}

ResultWindow::Setup elimProcLote(Session& session)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {QStringLiteral("frmElimProcLote"),
            txt::EliminarProcessamento,
            {{session.text(txt::Cond), twips(700), left, QStringLiteral("XXXX")},
             {session.text(txt::Estado), twips(8500), left}},
            true,
            300};
}

} // namespace

FrmProcLote::FrmProcLote(Session& session, QWidget* parent)
    : ResultWindow(session, procLote(session), parent)
{
}

FrmElimProcLote::FrmElimProcLote(Session& session, QWidget* parent)
    : ResultWindow(session, elimProcLote(session), parent)
{
}

void FrmElimProcLote::setRows(const std::vector<Row>& rows)
{
    // The cells follow elimProcLote's two columns in order: the code, then the state.
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const Row& r : rows)
        cells.push_back({r.codigo, r.estado});
    // The cells are moved into the base class's setRows. clear() also comes here, with an empty
    // vector.
    ResultWindow::setRows(std::move(cells));
}

} // namespace lumiro::processing::ui
