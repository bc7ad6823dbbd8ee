import { errorMessage } from "../model/errorMessage.js";
import { parsePlanText } from "../model/planText.js";
import { buildPlanRequest } from "../model/requests.js";
import { planFailedText, statusTexts } from "../model/statusTexts.js";
import type { App } from "./app.js";

/**
 * Asks the back end for the plan of the current settings and selection. Only the newest request's
 * answer counts: one that arrives after a later request, or after the selection became too small,
 * changes neither the plan nor the status line.
 */
export async function refreshPlan(app: App): Promise<void> {
  const { state } = app;
  app.latestPlanRequest += 1;
  const requestNumber = app.latestPlanRequest;
  if (state.pageSelection.selectedPages.length < 2) {
    state.statusText = statusTexts.tooFewPages;
    app.redraw();
    return;
  }
  state.busyCount += 1;
  state.statusText = statusTexts.planning;
  app.redraw();
  const request = buildPlanRequest(state.layoutSettings, state.pageSelection);
  try {
    const answer = await app.invoke("plan_pagora_json", { request });
    const plan = parsePlanText(answer);
    if (requestNumber === app.latestPlanRequest) {
      state.currentPlan = plan;
      state.statusText = statusTexts.planned;
    }
  } catch (failure) {
    if (requestNumber === app.latestPlanRequest) state.statusText = planFailedText(errorMessage(failure));
  } finally {
    state.busyCount -= 1;
    app.redraw();
  }
}

/** Makes any plan answer still on its way out of date. */
export function discardPendingPlans(app: App): void {
  app.latestPlanRequest += 1;
}
