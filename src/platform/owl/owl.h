// The whole class library in one include.
#pragma once

#include "platform/owl/application.h"
#include "platform/owl/combobox.h"
#include "platform/owl/control.h"
#include "platform/owl/dialog.h"
#include "platform/owl/listbox.h"
#include "platform/owl/mdi.h"
#include "platform/owl/message.h"
#include "platform/owl/module.h"
#include "platform/owl/object.h"
#include "platform/owl/response.h"
#include "platform/owl/scrollbar.h"
#include "platform/owl/window.h"
