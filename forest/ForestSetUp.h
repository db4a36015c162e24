#pragma once
// The forest model's document-level steps, called by the simulation driver
// when the forest model is on: the set-up of every bank forest at the start
// of a run, the initial forest files, the growth index series, the replanting
// of every iteration, the yearly step and the purge of dead trees.

namespace qb {

class CFenlowDoc;

// Lays out the plots of every simulated forest for a run of `years` years
// and `iterations` iterations, with their management, site columns,
// statistics tables and per-hectare factors.
void SetUpForest(CFenlowDoc& doc, int iterations, int years);
// Gathers the initial forest file names of every simulated forest, each once.
void CollectInitialForestFiles(CFenlowDoc& doc);
// One entry per gathered name, each read from its file.
void LoadInitialForests(CFenlowDoc& doc);
// Draws the growth index of every year 0..N and the species' degree-day factors.
void BuildGrowthIndex(CFenlowDoc& doc);
// Deletes the trees of every plot of both banks of every reach.
void ClearForests(CFenlowDoc& doc);
// Plants the initial forest of every sub-zone that names one into each of its plots.
void PlantInitialForests(CFenlowDoc& doc);
// The yearly step of every plot of every simulated forest.
void StepForests(CFenlowDoc& doc, int year);
// Removes the dead trees from every simulated forest (after the statistics
// of year 0 and of every print year have counted them).
void PurgeForests(CFenlowDoc& doc);

}  // namespace qb
