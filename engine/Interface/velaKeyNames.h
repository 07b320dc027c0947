// Display names of virtual keys; unnamed codes read "?".
#pragma once

const char* velaKeyName(int key);
