/*
 * Copies the track name and list name, looked up once at start, into its fields and whichever
 * labels are set.
 */
#include "race/run/TrackNameDisplayer.h"

#include "engine/ui/Graphic.h"
#include "progression/career/NamesRetriever.h"

void TrackNameDisplayer::start() {
  auto names = NamesRetriever::GetTrack_TListNames();
  _levelName = names[0];
  _levelListName = names[1];
  if (auto* label = _levelNameText.get()) label->text = _levelName;
  if (auto* label = _levelListNameText.get()) label->text = _levelListName;
}
