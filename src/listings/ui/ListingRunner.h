#pragma once

#include "listings/Listing.h"

#include "core/Session.h"

#include <functional>

class QWidget;

namespace lumiro::listings::ui {

// How a listing's run ended.
enum class RunEnd { Previewed, Refused, Cancelled, Failed, NotShown };

// Runs a listing for `caller`, as every listing window does: the listing
// under a progress bar whose "Cancelar" stops it (nothing shown then); a
// refusal as a warning, `focus` told its field; the report's rows written
// to the work tables (waiting while another report holds them), read back,
// laid out and shown in the preview. A failure anywhere goes to the error
// reporter with its number as location: the work tables are ended, nothing
// is previewed and the window is usable again.
RunEnd runListing(QWidget* caller, Session& session, const Listing& listing,
                  const std::function<void(int field)>& focus = {});

} // namespace lumiro::listings::ui
