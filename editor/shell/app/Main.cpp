#include "shell/app/QZ61AApplication.h"

START_JUCE_APPLICATION (QZ61AApplication)
