// The page's entry: for now it loads the simulator and says so.
import createEtabliCore from "./etabli-core.js";

const hex4 = (n) => "$" + n.toString(16).toUpperCase().padStart(4, "0");

async function start(status) {
  try {
    const core = await createEtabliCore();
    const workbench = new core.Workbench();
    const { ramBase, ramSize } = workbench.config();
    workbench.delete();
    status.textContent = `Simulateur prêt : RAM de ${ramSize / 1024} Ko à ${hex4(ramBase)}. La page de travail est en préparation.`;
  } catch (error) {
    status.textContent = `Le simulateur n'a pas pu être chargé : ${error}`;
  }
}

start(document.getElementById("etat"));
