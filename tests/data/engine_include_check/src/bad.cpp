#include "game/state/IGameInfo.h"
#include "gui/TextMarkup.h"
  #  include <tools/editors/EditorOffers.h>
#include "../../game/app/GameMain.h"
#include "sampledata/PictureWriters.h"
