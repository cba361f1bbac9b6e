#include "support/CapturedMessages.h"
