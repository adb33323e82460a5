// Everything of the outside library that the text engine uses.
#pragma once

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/notices.h"
#include "platform/dusmora/observer.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/scripts.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/wingroup.h"
