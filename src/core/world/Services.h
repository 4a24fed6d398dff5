#pragma once
// Every service of a game scene. Each stores itself in its class-wide `shared` slot when created and
// reports ready to Main; most of their behaviour lives with their own subsystems.
#include "analytics/AnalyticsEventReporter.h"
#include "audio/SoundMusic.h"
#include "bonuses/AdsHandler.h"
#include "bonuses/GoldenDropHandler.h"
#include "core/Logger.h"
#include "core/SharedObjects.h"
#include "core/world/Main.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "seasonal/GameEventsManager.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/ResourceManager.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"
