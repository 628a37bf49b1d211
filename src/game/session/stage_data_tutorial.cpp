/*
 * Registers the tutorial marker component, whose reflection sits in its header.
 */
#include "game/session/stage_data_tutorial.h"

TL_REGISTER_COMPONENT(StageDataTutorial)
