#pragma once

#include "app/searchrequest.h"

#include <QStringList>

// Every field of a request as "name=value" lines (line breaks shown as \r, \n).
QStringList requestFields(const SearchRequest &request);
// The lines of after that differ from before.
QStringList requestChanges(const SearchRequest &before, const SearchRequest &after);
